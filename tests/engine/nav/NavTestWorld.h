#pragma once
// Small worlds for the navigation tests: solid boxes and hollow boxes as static geometry, and a
// fixture that builds them on a fresh engine.
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/StaticGeometry.h"
#include "tests/support/EngineTest.h"

namespace navtest {

using engine::Vec3;

/// A closed solid box, as a box collider would give it.
struct BoxSource : engine::Component, engine::StaticGeometrySource {
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  template <class V>
  void VisitFields(V& v) {
    v("center", center);
    v("size", size);
  }
  bool ContributesStaticGeometry() const override { return isActiveAndEnabled(); }
  void AppendStaticGeometry(engine::GeometryBuffer& out) const override {
    out.AddBox(node().localToWorld(), center, size);
  }
};

/// The same box as open surfaces (a mesh that is not declared solid): hollow inside.
struct HollowBoxSource : engine::Component, engine::StaticGeometrySource {
  Vec3 size{1, 1, 1};
  bool ContributesStaticGeometry() const override { return isActiveAndEnabled(); }
  void AppendStaticGeometry(engine::GeometryBuffer& out) const override {
    engine::GeometryBuffer box;
    box.AddBox(node().localToWorld(), Vec3(0), size);
    box.solids.clear();
    out.Append(box);
  }
};

class NavWorld : public grocer::testing::EngineTest {
 protected:
  NavWorld() { engine::ComponentRegistry::Global().Register<BoxSource>("TestBoxSource"); }

  engine::NavMesh& nav() { return engine->RequireService<engine::NavMesh>(); }

  /// A solid box with its centre at `center`.
  engine::SceneNode* Box(const std::string& name, const Vec3& center, const Vec3& size) {
    engine::SceneNode* node = NewNode(name);
    node->SetPosition(center);
    node->AddComponent<BoxSource>()->size = size;
    return node;
  }
  /// A floor with its top at y = 0.
  engine::SceneNode* Floor(float width, float depth, const Vec3& center = Vec3(0)) {
    return Box("Floor", center + Vec3(0, -0.05f, 0), Vec3(width, 0.1f, depth));
  }
  engine::NavMeshAgent* Agent(const std::string& name, const Vec3& at) {
    engine::SceneNode* node = NewNode(name);
    node->SetPosition(at);
    return node->AddComponent<engine::NavMeshAgent>();
  }
  /// Steps until the agent stands still at the end of its path.
  bool Settle(engine::NavMeshAgent* agent, int maxFrames = 60 * 30) {
    return StepUntil([&] { return agent->remainingDistance() < 0.1f && glm::length(agent->velocity()) < 0.05f; },
                     maxFrames);
  }
};

inline float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace navtest
