#pragma once
// Shared set-up of the physics tests: a fresh engine, helpers that place colliders, and a
// component that writes down the trigger events its node hears.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace grocer::testing {

/// Writes "<node> enter <other>" / "<node> exit <other>" into a shared journal.
struct TriggerJournal : engine::Component {
  std::vector<std::string>* journal = nullptr;
  void OnTriggerEnter(engine::Collider& other) override { Write("enter", other); }
  void OnTriggerExit(engine::Collider& other) override { Write("exit", other); }
  void Write(const char* what, engine::Collider& other) {
    if (journal) journal->push_back(node().name() + " " + what + " " + other.node().name());
  }
};

class PhysicsTest : public EngineTest {
 protected:
  engine::PhysicsWorld& physics() { return engine->RequireService<engine::PhysicsWorld>(); }

  /// A node at `position` with a box collider of `size`.
  engine::SceneNode* Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                         engine::SceneNode* parent = nullptr) {
    engine::SceneNode* n = NewNode(name, parent);
    n->SetPosition(position);
    n->AddComponent<engine::BoxCollider>()->SetSize(size);
    return n;
  }
  /// A 20 x 20 floor whose top is at y = 0.
  engine::SceneNode* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
  /// A box with a simulated rigid body.
  engine::Rigidbody* DynamicBox(const std::string& name, const engine::Vec3& position, float size = 0.5f) {
    return Box(name, position, engine::Vec3(size))->AddComponent<engine::Rigidbody>();
  }
  void Listen(engine::SceneNode* n) { n->AddComponent<TriggerJournal>()->journal = &journal; }

  std::vector<std::string> journal;
};

}  // namespace grocer::testing
