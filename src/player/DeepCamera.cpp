/*
 * Sets the depth once, at Start; an empty reference is ignored.
 */
#include "src/player/DeepCamera.h"

#include "engine/scene/Camera.h"

namespace Game::Scripts::GamePlay {

void DeepCamera::Start() {
  if (engine::Camera* c = cam.get()) c->depth = kDepth;
}

}  // namespace Game::Scripts::GamePlay
