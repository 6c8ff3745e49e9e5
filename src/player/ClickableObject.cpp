/*
 * Casts a ray from the main camera for pointers that went down this frame outside the UI, and logs
 * the node it hits. The hit need not be this component's own node.
 */
#include "src/player/ClickableObject.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"

namespace Game::Scripts::GamePlay {

void ClickableObject::Update() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  for (const engine::Pointer& p : engine().RequireService<engine::Input>().pointers()) {
    if (!p.began || p.overUI) continue;
    engine::RaycastHit hit;
    if (engine().RequireService<engine::PhysicsWorld>().ScreenRaycast(*camera, p.position, hit, kReach) && hit.node)
      engine::LogInfo("tapped {}", hit.node->name());
  }
}

}  // namespace Game::Scripts::GamePlay
