// Rigid bodies: falling to rest, forces as the player's throw uses them, kinematic carrying, and
// bad numbers that must not reach the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace {

class RigidbodyTest : public grocer::testing::PhysicsTest {};

TEST_F(RigidbodyTest, BoxDroppedFromOneMetreComesToRestOnTheFloor) {
  Floor();
  Rigidbody* box = DynamicBox("Box", {0, 1.25f, 0}, 0.5f);
  Step(3);
  EXPECT_LT(box->velocity().y, 0.0f);
  EXPECT_LT(box->node().position().y, 1.25f);
  // Free fall from 1 m takes about 0.45 s; give it two seconds to settle.
  engine->StepSeconds(2.0);
  EXPECT_NEAR(box->node().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(box->node().position().x, 0.0f, 0.01f);
  EXPECT_LT(glm::length(box->velocity()), 0.05f);
  EXPECT_LT(AngleBetween(box->node().rotation(), Quat(1, 0, 0, 0)), 1.0f);
}

TEST_F(RigidbodyTest, CartonsOnTheFloorFallAsleepStayAsleepAndWakeWhenTheFloorMoves) {
  // The store's floor and a row of its cartons by the door: the pivot at the bottom, the
  // collider above it.
  SceneNode* floor = Box("Floor", {18, -0.05f, 8}, {56, 0.1f, 16});
  std::vector<Rigidbody*> cartons;
  for (int i = 0; i < 10; ++i) {
    SceneNode* n = NewNode("Carton" + std::to_string(i));
    n->SetPosition({1.8f + 0.55f * static_cast<float>(i), 0.3f, 0.7f});
    auto* shape = n->AddComponent<BoxCollider>();
    shape->SetSize(Vec3(0.42f));
    shape->SetCenter({0, 0.21f, 0});
    cartons.push_back(n->AddComponent<Rigidbody>());
  }
  auto allAsleep = [&] {
    return std::all_of(cartons.begin(), cartons.end(), [](Rigidbody* c) { return c->IsSleeping(); });
  };
  ASSERT_TRUE(StepUntil(allAsleep, 60 * 5));
  const float y = cartons[0]->node().position().y;
  EXPECT_NEAR(y, 0.0f, 0.01f);
  for (int frame = 0; frame < 60 * 10; ++frame) {
    Step();
    ASSERT_TRUE(allAsleep()) << "woke at frame " << frame;
  }
  EXPECT_EQ(cartons[0]->node().position().y, y);

  // A floor slid away by hand, a little each frame, leaves them nothing to rest on.
  for (int frame = 1; frame <= 150; ++frame) {
    floor->SetPosition({18 + 0.4f * static_cast<float>(frame), -0.05f, 8});
    Step();
  }
  for (Rigidbody* c : cartons) EXPECT_LT(c->node().position().y, -0.5f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheyShould) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity after one 0.02 s step, from 12 units along x
  } cases[] = {
      {ForceMode::Force, 2, 12 * 0.02f / 2},
      {ForceMode::Acceleration, 2, 12 * 0.02f},
      {ForceMode::Impulse, 2, 12.0f / 2},
      {ForceMode::VelocityChange, 2, 12},
  };
  for (const Case& c : cases) {
    Rigidbody* rb = DynamicBox("Box", {0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetMass(c.mass);
    rb->AddForce({12, 0, 0}, c.mode);
    physics().Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);
    // A force lasts one step only.
    physics().Simulate(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    rb->node().SetActive(false);
  }
}

TEST_F(RigidbodyTest, CarriedKinematicBoxFollowsTheHandAndIsThrownFromThere) {
  Floor();
  SceneNode* hand = NewNode("Hand");
  hand->SetPosition({0, 1.5f, 0});
  Rigidbody* box = DynamicBox("Box", {3, 0.25f, 0});
  Step(3);
  // Picked up: kinematic, collider off, parented to the hand.
  box->SetIsKinematic(true);
  box->node().GetComponent<Collider>()->SetEnabled(false);
  box->node().SetParent(hand, false);
  box->node().SetLocalPosition({0, 0, 0.5f});
  hand->SetPosition({1, 1.5f, 0});
  Step(10);
  EXPECT_NEAR(box->node().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(box->node().position().y, 1.5f, 1e-4f);

  // Thrown forward (+z) with the player's force.
  box->node().SetParent(nullptr, true);
  box->node().GetComponent<Collider>()->SetEnabled(true);
  box->SetIsKinematic(false);
  box->SetVelocity({0, 0, 0});
  box->AddForce({0, 0, 240});
  Step(2);
  EXPECT_GT(box->velocity().z, 4.0f);
  engine->StepSeconds(3.0);
  EXPECT_GT(box->node().position().z, 1.0f);
  EXPECT_NEAR(box->node().position().y, 0.25f, 0.05f);
}

TEST_F(RigidbodyTest, GravityFlagSleepAndWakeUp) {
  Rigidbody* rb = DynamicBox("Box", {0, 5, 0});
  rb->SetUseGravity(false);
  Step(10);
  EXPECT_NEAR(rb->node().position().y, 5.0f, 1e-5f);
  rb->SetUseGravity(true);
  Step(10);
  EXPECT_LT(rb->node().position().y, 5.0f);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  const float y = rb->node().position().y;
  Step(10);
  EXPECT_FLOAT_EQ(rb->node().position().y, y);
  rb->WakeUp();
  Step(10);
  EXPECT_LT(rb->node().position().y, y);
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesABoxAside) {
  Floor();
  Rigidbody* pusher = DynamicBox("Pusher", {-1, 0.5f, 0}, 1.0f);
  pusher->SetIsKinematic(true);
  Rigidbody* box = DynamicBox("Box", {0.3f, 0.25f, 0});
  Step(3);
  for (int i = 0; i < 50; ++i) {
    pusher->MovePosition(pusher->position() + Vec3(0.02f, 0, 0));
    physics().Simulate(0.02f);
  }
  EXPECT_NEAR(pusher->position().x, 0.0f, 1e-4f);
  EXPECT_GT(box->node().position().x, 0.7f);
}

TEST_F(RigidbodyTest, IgnoredLayersPassThroughEachOther) {
  SceneNode* floor = Floor();
  floor->SetLayer(12);
  Rigidbody* ghost = DynamicBox("Ghost", {0, 1, 0});
  ghost->node().SetLayer(13);
  Rigidbody* box = DynamicBox("Box", {2, 1, 0});
  physics().IgnoreLayerCollision(12, 13);
  engine->StepSeconds(1.0);
  EXPECT_NEAR(box->node().position().y, 0.25f, 0.02f);
  EXPECT_LT(ghost->node().position().y, -1.0f);
  // Allowed again: dropped anew, it lands.
  physics().IgnoreLayerCollision(12, 13, false);
  ghost->node().SetPosition({0, 1, 0});
  ghost->SetVelocity({0, 0, 0});
  engine->StepSeconds(1.0);
  EXPECT_NEAR(ghost->node().position().y, 0.25f, 0.02f);
}

TEST_F(RigidbodyTest, NonFiniteNumbersAreRefusedAndLogged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Floor();
  Rigidbody* rb = DynamicBox("Box", {0, 1, 0});
  grocer::testing::LogCapture log;
  rb->AddForce({nan, 0, 0});
  rb->SetVelocity({0, nan, 0});
  rb->MovePosition({nan, 0, 0});
  EXPECT_EQ(log.errors().size(), 3u);
  rb->node().SetPosition({nan, 1, 0});
  Step(5);
  EXPECT_TRUE(log.Contains("non-finite"));
  // The body stayed where it was; put back on a real position it carries on.
  rb->node().SetPosition({0, 1, 0});
  engine->StepSeconds(1.5);
  EXPECT_NEAR(rb->node().position().y, 0.25f, 0.02f);
  EXPECT_TRUE(std::isfinite(rb->velocity().x));
  // A static collider on a bad node is left out, and rays still work.
  SceneNode* bad = Box("Bad", {nan, 0, 0}, Vec3(1));
  (void)bad;
  EXPECT_TRUE(physics().Raycast({{0, 3, 0}, {0, -1, 0}}, 5));
}

}  // namespace
