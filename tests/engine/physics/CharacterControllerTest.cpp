// The player's capsule: walks and stops at walls, stands on the floor, climbs low steps only,
// and is seen by triggers.
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace {

class CharacterControllerTest : public grocer::testing::PhysicsTest {
 protected:
  CharacterControllerTest() {
    floor = Floor();
    SceneNode* body = NewNode("Player");
    body->SetPosition({0, 0.5f, 0});
    player = body->AddComponent<CharacterController>();
    player->SetCenter({0, 1, 0});
    player->SetRadius(0.4f);
    player->SetHeight(2);
    player->SetStepOffset(0.3f);
  }
  /// Walks along `direction` at 3 m/s with gravity for `frames` frames.
  void Walk(const Vec3& direction, int frames) {
    for (int i = 0; i < frames; ++i) {
      player->Move(direction * 3.0f / 60.0f + Vec3(0, -9.81f / 60.0f, 0));
      Step();
    }
  }
  Vec3 Feet() const { return player->node().position(); }

  SceneNode* floor = nullptr;
  CharacterController* player = nullptr;
};

TEST_F(CharacterControllerTest, FallsToTheFloorAndStandsThere) {
  EXPECT_FALSE(player->isGrounded());
  Walk({0, 0, 0}, 30);
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(Feet().y, 0.0f, player->skinWidth() + 0.01f);
  // Standing still with no downward push: still grounded.
  player->Move({0, 0, 0});
  EXPECT_TRUE(player->isGrounded());
  // Something carried in front (a child collider) never blocks its carrier.
  Box("Carried", {0.7f, 1.2f, 0}, Vec3(0.4f), &player->node());
  const float y = Feet().y;
  Walk({1, 0, 0}, 20);
  EXPECT_NEAR(Feet().y, y, 1e-3f);
  EXPECT_NEAR(Feet().x, 1.0f, 0.02f);
}

TEST_F(CharacterControllerTest, WalksIntoAWallAndStopsThere) {
  Box("Wall", {2, 1, 0}, {0.2f, 2, 4});
  Walk({0, 0, 0}, 20);
  Walk({1, 0, 0}, 90);
  // Wall face at x = 1.9: the capsule keeps its radius and skin away.
  EXPECT_NEAR(Feet().x, 1.9f - 0.4f - player->skinWidth(), 0.02f);
  EXPECT_TRUE(player->collisionFlags() & kCollidedSides);
  EXPECT_TRUE(player->isGrounded());
  // Walking diagonally into it slides along.
  const float z = Feet().z;
  Walk(glm::normalize(Vec3(1, 0, 1)), 30);
  EXPECT_NEAR(Feet().x, 1.9f - 0.4f - player->skinWidth(), 0.02f);
  EXPECT_GT(Feet().z, z + 1.0f);
}

TEST_F(CharacterControllerTest, ClimbsAStepBelowTheStepOffsetButNotAHigherOne) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    player->node().SetPosition({0, 0.5f, 0});
    SceneNode* step = Box("Step", {2.5f, c.height / 2, 0}, {2, c.height, 4});
    Walk({0, 0, 0}, 20);
    Walk({1, 0, 0}, 50);
    if (c.climbs) {
      EXPECT_GT(Feet().x, 2.0f) << c.height;
      EXPECT_NEAR(Feet().y, c.height, player->skinWidth() + 0.01f) << c.height;
      EXPECT_TRUE(player->isGrounded());
    } else {
      EXPECT_LT(Feet().x, 1.5f) << c.height;
      EXPECT_NEAR(Feet().y, 0.0f, player->skinWidth() + 0.01f) << c.height;
    }
    step->SetActive(false);
  }
}

TEST_F(CharacterControllerTest, TriggersSeeTheControllerAndBadMovesAreIgnored) {
  // Clear of the floor: a volume touching the floor would report the floor too.
  SceneNode* door = Box("Door", {2, 1.1f, 0}, {1, 2, 2});
  door->GetComponent<Collider>()->SetIsTrigger(true);
  Listen(door);
  Walk({0, 0, 0}, 10);
  Walk({1, 0, 0}, 40);
  EXPECT_EQ(journal, (std::vector<std::string>{"Door enter Player"}));
  EXPECT_GT(Feet().x, 1.5f) << "triggers do not block";

  grocer::testing::LogCapture log;
  const Vec3 before = Feet();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  player->Move({nan, 0, 0});
  EXPECT_EQ(Feet(), before);
  EXPECT_TRUE(log.Contains("non-finite"));
}

TEST_F(CharacterControllerTest, StandingStillNoticesWhatChangesAroundIt) {
  Walk({0, 0, 0}, 30);
  ASSERT_TRUE(player->isGrounded());
  // A crate put down into the standing capsule pushes it out at the next move.
  Box("Crate", {0.3f, 1, 0}, Vec3(0.5f));
  Walk({0, 0, 0}, 2);
  EXPECT_LT(Feet().x, -0.3f);
  EXPECT_TRUE(player->isGrounded());
  // Lifted by hand: the next standing move finds no ground below.
  player->node().SetPosition({-0.5f, 2, 0});
  player->Move({0, 0, 0});
  EXPECT_FALSE(player->isGrounded());
  Walk({0, 0, 0}, 60);
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(Feet().y, 0.0f, player->skinWidth() + 0.01f);
  // The floor taken away from under it: it falls.
  floor->SetPosition({0, -0.5f, 50});
  Walk({0, 0, 0}, 30);
  EXPECT_FALSE(player->isGrounded());
  EXPECT_LT(Feet().y, -1.0f);
}

TEST_F(CharacterControllerTest, SimpleMoveAppliesGravity) {
  player->node().SetPosition({0, 3, 0});
  for (int i = 0; i < 90; ++i) {
    player->SimpleMove({1, 0, 0});
    Step();
  }
  EXPECT_TRUE(player->isGrounded());
  EXPECT_NEAR(Feet().y, 0.0f, player->skinWidth() + 0.01f);
  EXPECT_NEAR(Feet().x, 1.5f, 0.05f);
}

}  // namespace
