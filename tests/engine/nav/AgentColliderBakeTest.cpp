// A walking character's own collider stays out of the bake: rebuilding the mesh while agents
// stand on it leaves no hole where they stand.
#include <gtest/gtest.h>

#include "tests/engine/nav/NavTestWorld.h"

namespace {

using navtest::Vec3;

class AgentColliderBakeTest : public navtest::NavWorld {};

TEST_F(AgentColliderBakeTest, ACharactersColliderIsNotBaked) {
  Floor(10, 10);
  engine::NavMeshAgent* walker = Agent("Walker", Vec3(0, 0, 0));
  walker->node().AddComponent<navtest::BoxSource>()->size = Vec3(0.6f, 1.8f, 0.6f);
  // The same solid on a node without an agent is furniture and is baked.
  Box("Crate", Vec3(3, 0.9f, 0), Vec3(0.6f, 1.8f, 0.6f));
  ASSERT_TRUE(nav().Build());
  auto onMesh = [&](const Vec3& p) {
    const auto hit = nav().SamplePosition(p, 0.05f);
    return hit && navtest::Flat(hit->position, p) < 0.05f;
  };
  EXPECT_TRUE(onMesh(Vec3(0, 0, 0))) << "the ground under the walker";
  EXPECT_FALSE(onMesh(Vec3(3, 0, 0))) << "the ground under the crate";
  const engine::NavMeshPath path = nav().FindPath(Vec3(-4, 0, 0), Vec3(1.5f, 0, 0));
  EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
}

}  // namespace
