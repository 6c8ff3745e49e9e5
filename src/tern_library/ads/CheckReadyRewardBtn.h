#pragma once
// A reward button that shows whether a rewarded video can be watched: while enabled it polls the
// ads facade every refreshTime real seconds (plus a frame) and switches between its ready and
// not-ready looks. Each switch runs the scene's wired calls for that state and shows the
// matching look node (either may be left empty).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/PersistentCall.h"

namespace Tern_Library::NET {

class CheckReadyRewardBtn final : public engine::Component {
 public:
  std::vector<engine::PersistentCall> onReadyAds;
  std::vector<engine::PersistentCall> onNotReadyAds;
  /// Shown while a video is ready, hidden otherwise.
  engine::Ref<engine::SceneNode> readyLook;
  /// Shown while none is ready.
  engine::Ref<engine::SceneNode> notReadyLook;
  float refreshTime = 0.5f;
  bool debuggable = false;

  template <class V>
  void VisitFields(V& v) {
    v("onReadyAds", onReadyAds);
    v("onNotReadyAds", onNotReadyAds);
    v("readyLook", readyLook);
    v("notReadyLook", notReadyLook);
    v("refreshTime", refreshTime);
    v("debuggable", debuggable);
  }

  /// The look shown now.
  bool showsReady() const { return ready_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnterReady();
  void EnterNotReady();
  /// Waits until the facade's answer differs from `ready`, polling every refreshTime.
  engine::Routine Watch(bool ready);

  engine::RoutineHandle watcher_;
  bool ready_ = false;
};

}  // namespace Tern_Library::NET
