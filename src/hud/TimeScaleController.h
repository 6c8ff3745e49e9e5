#pragma once
// The double-speed boost. Only its state and how it is saved exist yet; the boost button, the
// rewarded ad and the countdown come with the popups work.
#include "engine/scene/Component.h"

namespace Game::Scripts::MainUI {

class TimeScaleController : public engine::Component {
 public:
  /// The controller of the running scene, or null.
  static TimeScaleController* instance();

  /// Seconds one boost lasts.
  int timeX2 = 0;
  /// 1, or 2 while the boost runs; customers, traffic and the delivery countdown multiply by it.
  float gameSpeed = 1;
  /// Seconds of boost left.
  int currentTime = 0;
  bool isX2 = false;

  /// Writes "IsX2Time" and "CurrentX2Time".
  void Save() const;

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("timeX2", timeX2);
  }
};

}  // namespace Game::Scripts::MainUI
