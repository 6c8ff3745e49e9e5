// Navigation from a scene file, as the game uses it: the mesh is baked when the scene loads,
// agents and obstacles take their designer fields from the file, a turned shelf is carved where
// it stands, and a non-carving pillar is steered around.
#include <gtest/gtest.h>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"
#include "tests/engine/nav/NavTestWorld.h"

using namespace engine;
using navtest::Flat;

namespace {

constexpr const char* kScene = R"({"nodes": [
  {"name": "Floor", "position": [0, -0.05, 0],
   "components": [{"type": "TestBoxSource", "fields": {"size": [12, 0.1, 12]}}]},
  {"name": "Shelf", "position": [2, 0.75, 2], "rotation": [0, 45, 0],
   "components": [{"type": "NavMeshObstacle", "fields": {"size": [0.4, 1.5, 5], "carveOnlyStationary": false}}]},
  {"name": "Pillar", "position": [-3, 1, -3],
   "components": [{"type": "NavMeshObstacle", "fields": {"shape": 0, "radius": 0.5, "height": 2, "carve": false}}]},
  {"name": "Customer", "position": [-5, 0, 5],
   "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "stoppingDistance": 1, "radius": 0.25}}]},
  {"name": "Walker", "position": [-5, 0, -3.02], "components": [{"type": "NavMeshAgent"}]}
]})";

class NavSceneTest : public navtest::NavWorld {
 protected:
  NavSceneTest() { engine->assets().Override("scenes/NavStore.json", kScene); }
  NavMeshAgent* AgentOn(const char* name) { return scene().FindByName(name)->GetComponent<NavMeshAgent>(); }
};

TEST_F(NavSceneTest, TheMeshIsBakedAtLoadAndWalkedWithTheFilesFields) {
  ASSERT_TRUE(engine->scenes().LoadSceneNow("NavStore"));
  ASSERT_TRUE(nav().built());
  NavMeshAgent* customer = AgentOn("Customer");
  NavMeshAgent* walker = AgentOn("Walker");
  EXPECT_TRUE(customer->isOnNavMesh());
  EXPECT_FLOAT_EQ(customer->speed, 2);
  EXPECT_FLOAT_EQ(customer->stoppingDistance, 1);
  EXPECT_FLOAT_EQ(customer->radius, 0.25f);
  EXPECT_EQ(nav().stats().carvedObstacles, 1);

  // The hole lies along the shelf's turned length, not its mirror image.
  const SceneNode* shelf = scene().FindByName("Shelf");
  const Vec3 along = shelf->position() + shelf->forward() * 2.0f;
  const Vec3 mirror = shelf->position() + Vec3(-shelf->forward().x, 0, shelf->forward().z) * 2.0f;
  EXPECT_FALSE(nav().SamplePosition(Vec3(along.x, 0, along.z), 0.1f));
  EXPECT_TRUE(nav().SamplePosition(Vec3(mirror.x, 0, mirror.z), 0.1f));

  // The customer stops its stopping distance short; the walker goes round the pillar.
  const Vec3 goal(4, 0, 5);
  ASSERT_TRUE(customer->SetDestination(goal));
  ASSERT_TRUE(walker->SetDestination(Vec3(-1, 0, -3)));
  float nearestPillar = 10;
  ASSERT_TRUE(StepUntil(
      [&] {
        nearestPillar = std::min(nearestPillar, Flat(walker->node().position(), Vec3(-3, 0, -3)));
        return customer->remainingDistance() <= 1.0f && glm::length(customer->velocity()) < 0.05f &&
               walker->remainingDistance() < 0.1f;
      },
      60 * 20));
  EXPECT_GT(Flat(customer->node().position(), goal), 0.8f);
  EXPECT_LT(Flat(customer->node().position(), goal), 1.1f);
  EXPECT_GT(nearestPillar, 0.6f) << "kept clear of the pillar's 0.5 radius";

  // Loading again replaces everything: the old scene's agents and obstacles have left.
  const uint64_t before = nav().version();
  ASSERT_TRUE(engine->scenes().LoadSceneNow("NavStore"));
  EXPECT_GT(nav().version(), before);
  const NavMeshStats stats = nav().stats();
  EXPECT_EQ(stats.agents, 2);
  EXPECT_EQ(stats.agentsOnMesh, 2);
  EXPECT_EQ(stats.obstacles, 2);
  EXPECT_EQ(stats.carvedObstacles, 1);
  Step(5);
}

}  // namespace
