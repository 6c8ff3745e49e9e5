#pragma once
// A hold-to-confirm button: armed with TurnOn, it runs its action once the button has been held
// for the given time, filling its progress image meanwhile. Unarmed, it ignores presses.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::GamePlay {

class ButtonHold : public engine::Component {
 public:
  /// Delivers press and release; enabled only while armed. The node's own relay when empty.
  engine::Ref<engine::EventTrigger> eventTrigger;
  std::function<void()> OnDone;
  float holdTime = 1;
  float currentTime = 0;
  bool complete = false;
  bool onDown = false;
  /// Progress 0..1; may be absent.
  engine::Ref<engine::Image> fill;
  /// Armed.
  bool isInit = false;

  /// Arms the button: `done` runs once it has been held for `time` seconds.
  void TurnOn(std::function<void()> done, float time);
  void TurnOff();
  void PointerDown(engine::PointerEventData& data);
  void PointerUp(engine::PointerEventData& data);

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("eventTrigger", eventTrigger);
    v("holdTime", holdTime);
    v("fill", fill);
  }

 private:
  void SetFill(float amount);
  void RunDone();
};

}  // namespace Game::Scripts::GamePlay
