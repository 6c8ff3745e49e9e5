#pragma once
// The double-speed boost: a rewarded video doubles the game speed, which customers, passing
// traffic and the delivery countdown multiply their rates by (the day clock does not), for
// `timeX2` seconds of game time. The boost lasts only while the application runs.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/SpeedBoost.h"

namespace Game::Scripts::MainUI {

class TimeScaleController : public engine::Component, public SpeedBoost {
 public:
  /// The controller of the running scene, or null.
  static TimeScaleController* instance();
  /// The game speed of the running scene: 1 without a controller.
  static float GameSpeed();

  /// The boost button, hidden while a boost runs.
  engine::Ref<engine::SceneNode> objX2;
  /// Seconds one boost lasts.
  int timeX2 = 0;
  /// 1, or 2 while the boost runs; customers, traffic and the delivery countdown multiply by it.
  float gameSpeed = 1;
  /// Seconds of boost left.
  int currentTime = 0;
  bool isX2 = false;

  /// The boost button: a rewarded video, then a boost of timeX2 seconds.
  void X2OnClick();
  /// Runs the countdown from currentTime.
  void StartX2Time();
  float Rate() const override { return gameSpeed; }
  /// Writes "IsX2Time" and "CurrentX2Time".
  void Save() const override;

  static void RegisterMethods();

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("objX2", objX2);
    v("timeX2", timeX2);
  }

 private:
  engine::Routine CountDown();
  engine::RoutineHandle countDown_;
};

}  // namespace Game::Scripts::MainUI
