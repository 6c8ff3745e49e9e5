/*
 * Turns a press held long enough into a single action. Start wires the relay's press and release
 * to this component, TurnOn arms it, and Update counts the time while onDown is set. On completion
 * Update runs the action and then disarms through TurnOff, so another hold needs a new TurnOn.
 */
#include "src/player/ButtonHold.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "src/tern_library/common/Master.h"

namespace Game::Scripts::GamePlay {

using Tern_Library::Common::Master;

void ButtonHold::Start() {
  if (!eventTrigger) eventTrigger = GetComponent<engine::EventTrigger>();
  engine::EventTrigger* relay = eventTrigger.get();
  if (!relay) return;
  Master::AddEventTriggerListener(
      *relay, engine::EventTriggerType::PointerDown, [this](engine::PointerEventData& d) { PointerDown(d); }, this);
  Master::AddEventTriggerListener(
      *relay, engine::EventTriggerType::PointerUp, [this](engine::PointerEventData& d) { PointerUp(d); }, this);
  // Presses reach the button only once it is armed.
  if (!isInit) relay->SetEnabled(false);
}

void ButtonHold::TurnOn(std::function<void()> done, float time) {
  // A second call while armed is ignored: the first action and duration stay.
  if (isInit) return;
  if (engine::EventTrigger* relay = eventTrigger.get()) relay->SetEnabled(true);
  OnDone = std::move(done);
  currentTime = 0;
  complete = false;
  onDown = false;
  // An infinite or NaN time becomes 0, which completes on the first frame with a positive delta.
  holdTime = std::isfinite(time) ? time : 0;
  isInit = true;
}

void ButtonHold::TurnOff() {
  if (!isInit) return;
  if (engine::EventTrigger* relay = eventTrigger.get()) relay->SetEnabled(false);
  OnDone = nullptr;
  complete = false;
  onDown = false;
  currentTime = 0;
  isInit = false;
}

void ButtonHold::PointerDown(engine::PointerEventData&) {
  if (!isInit) return;
  onDown = true;
  currentTime = 0;
}

// An early release discards the progress, so short presses do not add up.
void ButtonHold::PointerUp(engine::PointerEventData&) {
  if (complete) RunDone();
  SetFill(0);
  complete = false;
  onDown = false;
  currentTime = 0;
}

void ButtonHold::Update() {
  if (!onDown) return;
  currentTime += time().deltaTime();
  SetFill(holdTime > 0 ? currentTime / holdTime : 1);
  // The time must be exceeded, not just reached: with holdTime 1 and frames of 0.25 s, the fourth
  // frame only fills the image and the fifth runs the action.
  if (currentTime <= holdTime) return;
  complete = true;
  onDown = false;
  SetFill(0);
  RunDone();
  TurnOff();
}

void ButtonHold::SetFill(float amount) {
  if (engine::Image* image = fill.get()) image->SetFillAmount(amount);
}

// The copy keeps the callable alive if the action calls TurnOff, which clears OnDone. An empty
// action is skipped.
void ButtonHold::RunDone() {
  // The action may arm the button again; it runs from a copy.
  if (std::function<void()> done = OnDone) done();
}

}  // namespace Game::Scripts::GamePlay
