#pragma once
// The store's open/closed sign. The store is closed at every start.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/Supplied.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Game::Scripts::GamePlay {

class StoreStatus : public engine::Component {
 public:
  enum class STATUS : int { OPEN = 0, CLOSE = 1 };

  /// The coordinator's store sign, or null.
  static StoreStatus* Current() { return Supplied<StoreStatus>::Get(); }

  STATUS status = STATUS::CLOSE;
  /// The sign model; its look is switched between the two materials by name.
  engine::Ref<engine::SceneNode> renderer;
  std::string openMat;
  std::string closeMat;
  /// The material the sign shows now.
  std::string currentMat;
  engine::Ref<engine::Label> txtStatus;
  engine::Ref<engine::Image> statusBackground;

  STATUS ChangeStatus();
  void SetMat();

  void Start() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("renderer", renderer);
    v("openMat", openMat);
    v("closeMat", closeMat);
    v("txtStatus", txtStatus);
    v("statusBackground", statusBackground);
  }
  /// The HUD's status label background in the HUD's colour for the status; with the
  /// colour-blind setting the sign's two looks take the HUD's colours too.
  void ShowStatusColour();

 private:
  /// The sign's looks as the scene made them, kept while the colour-blind ones stand in.
  struct LookColours {
    engine::Colour base, emission;
  };
  std::vector<LookColours> sceneLooks_;
  /// The status label in the current language.
  void ShowStatusText();
  int languageSubscription_ = 0;
};

}  // namespace Game::Scripts::GamePlay
