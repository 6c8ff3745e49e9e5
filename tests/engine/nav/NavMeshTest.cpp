// The navigation mesh service: the bake (solids, islands, tops of furniture), its settings file,
// and the queries on the mesh.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestWorld.h"

using namespace engine;
using navtest::Flat;

namespace {

class NavMeshTest : public navtest::NavWorld {
 protected:
  // A 12 x 12 floor with a closed room (walls around 4 x 4 at (3, 3)), a tall solid cabinet at
  // (-3, 3) and a hollow box (open surfaces) at (-3, -3).
  void BuildStore() {
    Floor(12, 12);
    for (const auto& [c, s] : {std::pair{Vec3(3, 1, 1), Vec3(4.4f, 2, 0.4f)},
                               {Vec3(3, 1, 5), Vec3(4.4f, 2, 0.4f)},
                               {Vec3(1, 1, 3), Vec3(0.4f, 2, 4.4f)},
                               {Vec3(5, 1, 3), Vec3(0.4f, 2, 4.4f)}})
      Box("RoomWall", c, s);
    Box("Cabinet", Vec3(-3, 1.1f, 3), Vec3(2.2f, 2.2f, 2.2f));
    SceneNode* hollow = NewNode("HollowCrate");
    hollow->SetPosition(Vec3(-3, 1.1f, -3));
    hollow->AddComponent<navtest::HollowBoxSource>()->size = Vec3(2.2f, 2.2f, 2.2f);
  }
  static bool InsideSquare(const Vec3& p, const Vec3& center, float half) {
    return std::abs(p.x - center.x) < half && std::abs(p.z - center.z) < half;
  }
};

TEST_F(NavMeshTest, IslandsAreMarkedTopsOfSolidsRemovedAndTheCheckFindsTheEnclosedRoom) {
  BuildStore();
  ASSERT_TRUE(nav().Build());
  const NavMeshStats stats = nav().stats();
  // The room and the hollow crate's inside and top are islands; the cabinet's top is furniture.
  EXPECT_EQ(stats.markedIslands, 3);
  EXPECT_EQ(stats.removedTops, 1);
  EXPECT_FALSE(nav().SamplePosition(Vec3(-3, 2.2f, 3), 0.5f)) << "top of the cabinet";
  EXPECT_FALSE(nav().SamplePosition(Vec3(3, 0, 3), 0.5f)) << "islands are not for agents";
  EXPECT_TRUE(nav().SamplePosition(Vec3(0, 0, 0), 0.5f));

  const NavMeshReachability r = nav().FindUnreachable(Vec3(-5, 0, 0));
  EXPECT_TRUE(r.startOnMesh);
  EXPECT_GT(r.reachableArea, 80.0f);
  ASSERT_FALSE(r.unreachable.empty());
  bool room = false, crate = false;
  for (const NavMeshPolygon& p : r.unreachable) {
    EXPECT_TRUE(p.island);
    room = room || InsideSquare(p.center, Vec3(3, 0, 3), 1.8f);
    crate = crate || InsideSquare(p.center, Vec3(-3, 0, -3), 1.1f);
    EXPECT_FALSE(InsideSquare(p.center, Vec3(-3, 0, 3), 1.1f)) << "the cabinet leaves nothing inside or on it";
  }
  EXPECT_TRUE(room);
  EXPECT_TRUE(crate);
}

TEST_F(NavMeshTest, SeedsKeepAnEnclosedAreaSoTheCheckReportsItAsUnreachableGround) {
  BuildStore();
  NavMeshBuildSettings s = nav().settings();
  s.seeds = {Vec3(-5, 0, 0), Vec3(3, 0, 3)};
  nav().SetSettings(s);
  ASSERT_TRUE(nav().Build());
  EXPECT_TRUE(nav().SamplePosition(Vec3(3, 0, 3), 0.5f)) << "the seeded room is part of the world";
  const NavMeshReachability r = nav().FindUnreachable(Vec3(-5, 0, 0));
  float roomArea = 0;
  for (const NavMeshPolygon& p : r.unreachable)
    if (!p.island) roomArea += p.area;
  // 3.6 x 3.6 inside the walls, less the 0.3 clearance all round.
  EXPECT_NEAR(roomArea, 3.0f * 3.0f, 1.0f);
  const NavMeshReachability inside = nav().FindUnreachable(Vec3(3, 0, 3));
  EXPECT_NEAR(inside.reachableArea, roomArea, 0.01f);
}

TEST_F(NavMeshTest, QueriesOnTheMesh) {
  Floor(10, 10);
  Box("Wall", Vec3(0, 0.75f, 0), Vec3(6, 1.5f, 0.4f));
  ASSERT_TRUE(nav().Build());

  // Sampling: the nearest point within reach, nothing beyond it.
  const auto near = nav().SamplePosition(Vec3(1, 0.5f, 2), 1.0f);
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->position.y, 0, 0.05f);
  EXPECT_NEAR(near->distance, 0.5f, 0.05f);
  EXPECT_FALSE(nav().SamplePosition(Vec3(1, 3, 2), 1.0f));
  EXPECT_FALSE(nav().SamplePosition(Vec3(1, 0, 2), 0));

  // Rays on the mesh stop at the wall's margin; a clear line does not.
  const NavMeshHit blocked = nav().Raycast(Vec3(0, 0, -3), Vec3(0, 0, 3));
  EXPECT_TRUE(blocked.hit);
  EXPECT_NEAR(blocked.position.z, -0.5f, 0.15f);
  EXPECT_NEAR(blocked.distance, 2.5f, 0.15f);
  EXPECT_LT(blocked.normal.z, -0.9f);
  const NavMeshHit clear = nav().Raycast(Vec3(-4, 0, -3), Vec3(4, 0, -3));
  EXPECT_FALSE(clear.hit);
  EXPECT_NEAR(clear.distance, 8, 0.01f);
  EXPECT_TRUE(nav().Raycast(Vec3(30, 0, 0), Vec3(0, 0, 0)).hit) << "a ray from off the mesh walks nowhere";

  // Paths go round the wall; from off the mesh there is none.
  NavMeshPath path;
  ASSERT_TRUE(nav().CalculatePath(Vec3(0, 0, -3), Vec3(0, 0, 3), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GT(path.corners.size(), 2u);
  EXPECT_GT(path.Length(), 8.5f);
  EXPECT_LT(path.Length(), 10.0f);
  EXPECT_NEAR(Flat(path.corners.back(), Vec3(0, 0, 3)), 0, 0.01f);
  for (const Vec3& c : path.corners) EXPECT_FALSE(std::abs(c.x) < 3.2f && std::abs(c.z) < 0.4f);
  EXPECT_FALSE(nav().CalculatePath(Vec3(30, 0, 0), Vec3(0, 0, 3), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(nav().FindPath(Vec3(0, 0, -3), Vec3(0, 0, 30)).status, NavMeshPathStatus::PathPartial);
}

TEST_F(NavMeshTest, EmptyWorldGivesAnEmptyMeshThatAnswersEverything) {
  ASSERT_TRUE(nav().Build());
  EXPECT_EQ(nav().stats().tiles, 0);
  EXPECT_FALSE(nav().SamplePosition(Vec3(0), 10));
  EXPECT_EQ(nav().FindPath(Vec3(0), Vec3(1, 0, 0)).status, NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(nav().FindUnreachable(Vec3(0)).startOnMesh);
  NavMeshAgent* agent = Agent("Walker", Vec3(0));
  EXPECT_FALSE(agent->SetDestination(Vec3(1, 0, 0)));
  Step(3);
}

TEST_F(NavMeshTest, SettingsComeFromTheFileAndBadValuesFallBackToDefaults) {
  engine->assets().Override("settings/navigation.json",
                            R"({"agentRadius": 0.5, "cellSize": "fine", "tileSize": 1000, "seeds": [[1, 0, 2]]})");
  grocer::testing::LogCapture log;
  const NavMeshBuildSettings& s = nav().settings();
  EXPECT_FLOAT_EQ(s.agentRadius, 0.5f);
  EXPECT_FLOAT_EQ(s.cellSize, 0.1f);
  EXPECT_EQ(s.tileSize, 255);
  ASSERT_EQ(s.seeds.size(), 1u);
  EXPECT_EQ(s.seeds[0], Vec3(1, 0, 2));
  EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
  EXPECT_TRUE(log.Contains("cellSize"));

  // The wider agent keeps further from the wall.
  Floor(10, 10);
  Box("Wall", Vec3(0, 0.75f, 0), Vec3(6, 1.5f, 0.4f));
  ASSERT_TRUE(nav().Build());
  EXPECT_NEAR(nav().Raycast(Vec3(0, 0, -3), Vec3(0, 0, 3)).position.z, -0.7f, 0.15f);
}

}  // namespace
