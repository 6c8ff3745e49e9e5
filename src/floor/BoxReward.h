#pragma once
// The countdown label over a reward box. The countdown runs on real time, so it goes on while
// game time is stopped.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts::GamePlay {

class CardBox;

class BoxReward : public engine::Component {
 public:
  engine::Ref<engine::Label> textTime;
  engine::Ref<CardBox> currentBox;
  /// The main camera, taken when the label is created.
  engine::Ref<engine::SceneNode> cameraTransform;

  /// Redraws the time left and (re)starts the countdown.
  void StartCountDown();

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("textTime", textTime);
    v("currentBox", currentBox);
  }

 private:
  engine::Routine CountDown();
  /// The player holds the box.
  bool Held() const;
  void Redraw();
  engine::RoutineHandle countDown_;
};

}  // namespace Game::Scripts::GamePlay
