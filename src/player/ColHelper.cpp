/*
 * Filters trigger events by tag. Nothing counts the objects inside, so the exit calls run for
 * whichever tagged object leaves.
 */
#include "src/player/ColHelper.h"

#include "engine/physics/Collider.h"

namespace Game::Scripts::GamePlay {

void ColHelper::OnTriggerEnter(engine::Collider& other) {
  if (other.node().CompareTag(detectTag)) engine::InvokeAll(enterEvent);
}

void ColHelper::OnTriggerExit(engine::Collider& other) {
  if (other.node().CompareTag(detectTag)) engine::InvokeAll(exitEvent);
}

}  // namespace Game::Scripts::GamePlay
