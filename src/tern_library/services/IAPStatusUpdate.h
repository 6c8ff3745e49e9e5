#pragma once
// Switches a panel between its ready content and its busy content: busy from creation until the
// store is connected, and from the start of a purchase until the store answers it, so the player
// cannot start a second purchase while one is on the way.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Tern_Library::IAP {

class IAPStatusUpdate final : public engine::Component {
 public:
  engine::Ref<engine::SceneNode> readyContent;
  engine::Ref<engine::SceneNode> busyContent;

  template <class V>
  void VisitFields(V& v) {
    v("readyContent", readyContent);
    v("busyContent", busyContent);
  }

  /// The ready content is shown.
  bool showsReady() const { return ready_; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Show(bool ready);

  bool ready_ = false;
  int startListener_ = 0;
  int resultListener_ = 0;
};

}  // namespace Tern_Library::IAP
