// Trigger volumes: enter and exit reach the components of both nodes, whether things are moved by
// hand, fall under gravity, are switched off, destroyed or come back from a pool; a pass tests
// only what moved or changed, and what stood still keeps its overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace {

class TriggerTest : public grocer::testing::PhysicsTest {
 protected:
  TriggerTest() {
    // A static trigger volume, no rigid body anywhere: the furniture placing check's situation.
    zone = Box("Zone", {0, 1.5f, 0}, {2, 1, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Listen(zone);
  }
  using Lines = std::vector<std::string>;
  Lines Take() { return std::exchange(journal, {}); }

  SceneNode* zone = nullptr;
};

TEST_F(TriggerTest, BoxMovedByHandEntersAndLeaves) {
  SceneNode* box = Box("Box", {5, 1.5f, 0}, Vec3(0.5f));
  Listen(box);
  Step(3);
  EXPECT_TRUE(Take().empty());
  box->SetPosition({0.5f, 1.5f, 0});
  Step(3);
  EXPECT_EQ(Take(), (Lines{"Zone enter Box", "Box enter Zone"}));
  box->SetPosition({0.6f, 1.4f, 0});  // still inside: nothing new
  Step(3);
  EXPECT_TRUE(Take().empty());
  box->SetPosition({5, 1.5f, 0});
  Step(3);
  EXPECT_EQ(Take(), (Lines{"Zone exit Box", "Box exit Zone"}));
  EXPECT_EQ(physics().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, FallingBoxPassesThroughTheVolumeAndLandsBelowIt) {
  Floor();
  Rigidbody* box = DynamicBox("Box", {0, 3, 0});
  ASSERT_TRUE(StepUntil([&] { return journal.size() >= 2; }, 120));
  EXPECT_EQ(Take(), (Lines{"Zone enter Box", "Zone exit Box"}));  // the box carries no listener
  engine->StepSeconds(1.0);
  EXPECT_NEAR(box->node().position().y, 0.25f, 0.02f);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, SwitchingOffMidOverlapDeliversTheExitAndReuseEntersAfresh) {
  SceneNode* box = Box("Box", {0, 1.5f, 0}, Vec3(0.5f));
  Listen(box);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Box", "Box enter Zone"}));

  // Back to the pool: the zone hears the exit; the inactive box hears nothing.
  box->SetActive(false);
  EXPECT_TRUE(Take().empty()) << "exits wait for the physics step";
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Box"}));

  // Out of the pool at the same spot: a fresh enter for both.
  box->SetActive(true);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Box", "Box enter Zone"}));

  // Switching off only the collider: the box's other components still listen.
  box->GetComponent<Collider>()->SetEnabled(false);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Box", "Box exit Zone"}));
  box->GetComponent<Collider>()->SetEnabled(true);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Box", "Box enter Zone"}));

  // Deactivated and reactivated between two steps: the old overlap ends, a fresh one starts.
  box->SetActive(false);
  box->SetActive(true);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Box", "Box exit Zone", "Zone enter Box", "Box enter Zone"}));
}

TEST_F(TriggerTest, DestroyedColliderDeliversItsExitBeforeItGoes) {
  SceneNode* box = Box("Box", {0, 1.5f, 0}, Vec3(0.5f));
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Box"}));
  scene().Destroy(box);
  Step();
  EXPECT_EQ(Take(), (Lines{"Zone exit Box"}));
  EXPECT_EQ(physics().triggerPairCount(), 0u);
  Step(3);
  EXPECT_TRUE(Take().empty());

  // The zone itself going away tells what was inside.
  SceneNode* other = Box("Other", {0, 1.5f, 0}, Vec3(0.5f));
  Listen(other);
  Step(2);
  Take();
  zone->SetActive(false);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Other exit Zone"}));
}

TEST_F(TriggerTest, AnUnloadedSceneHearsNothingAsItGoes) {
  auto other = std::make_unique<Scene>(*engine, "Other");
  other->SetLive(true);
  SceneNode* room = other->CreateNode("Room");
  room->SetPosition({0, 1.5f, 0});
  room->AddComponent<BoxCollider>()->SetIsTrigger(true);
  Listen(room);
  SceneNode* crate = other->CreateNode("Crate");
  crate->SetPosition({0, 1.5f, 0});
  crate->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f));
  Listen(crate);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Crate", "Crate enter Zone", "Room enter Crate", "Crate enter Room"}));
  other.reset();
  // The zone, in a scene that stays, still hears the crate go.
  EXPECT_EQ(Take(), (Lines{"Zone exit Crate"}));
}

TEST_F(TriggerTest, EventsComeInCreationOrderAndListenersMayChangeTheWorld) {
  // A listener that switches the first box off when it enters.
  struct Bouncer : Component {
    SceneNode* target = nullptr;
    void OnTriggerEnter(Collider& other) override {
      if (&other.node() == target) target->SetActive(false);
    }
  };
  SceneNode* a = Box("A", {5, 1.5f, 0}, Vec3(0.5f));
  SceneNode* b = Box("B", {6, 1.5f, 0}, Vec3(0.5f));
  zone->AddComponent<Bouncer>()->target = a;
  Step(2);
  b->SetPosition({0.5f, 1.5f, 0});
  a->SetPosition({-0.5f, 1.5f, 0});
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter A", "Zone enter B", "Zone exit A"}));
}

TEST_F(TriggerTest, IgnoredLayerPairsDoNotMeet) {
  Layers::SetName(12, "Customer");
  Layers::SetName(13, "Volume");
  zone->SetLayer(13);
  auto settings = Json::Parse(R"({"ignoreCollisions": [["Customer", "Volume"], ["Nope", "Volume"], "bad"]})");
  ASSERT_TRUE(settings);
  grocer::testing::LogCapture log;
  physics().LoadLayerSettings(*settings);
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(13, 12));

  SceneNode* box = Box("Box", {0, 1.5f, 0}, Vec3(0.5f));
  box->SetLayer(12);
  Step(2);
  EXPECT_TRUE(Take().empty());
  box->SetLayer(0);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Box"}));
}

TEST_F(TriggerTest, VolumesMeetEachOtherOnlyWhenOneRidesOnABody) {
  SceneNode* other = Box("OtherZone", {0.5f, 1.5f, 0}, Vec3(0.5f));
  other->GetComponent<Collider>()->SetIsTrigger(true);
  Step(2);
  EXPECT_TRUE(Take().empty());
  auto* rb = other->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter OtherZone"}));
}

TEST_F(TriggerTest, EachKindOfShapeEntersWhenItTouchesAndNotBefore) {
  // The zone spans x from -1 to 1 at a height of 1 to 2; each shape comes from +x, its nearest
  // point 5 cm inside the zone or 2 cm short of it.
  struct Case {
    const char* shape;
    float nearest;  // from the shape's centre to its side facing the zone
  };
  const Case cases[] = {{"sphere", 0.25f}, {"capsule", 0.2f}, {"hull", 0.25f},
                        {"part", 0.25f},   {"box", 0.25f},    {"turned box", 0.25f * std::sqrt(2.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string name = c.shape;
    SceneNode* n = NewNode(name);
    SceneNode* shaped = n;
    if (name == "part") {
      n->AddComponent<Rigidbody>()->SetIsKinematic(true);
      shaped = NewNode("Ball", n);
    }
    if (name == "sphere" || name == "part") shaped->AddComponent<SphereCollider>()->SetRadius(0.25f);
    if (name == "capsule") shaped->AddComponent<CapsuleCollider>()->SetRadius(0.2f);
    if (name == "hull") {
      auto* hull = shaped->AddComponent<MeshCollider>();
      hull->AddBox({});
      hull->SetConvex(true);
      shaped->SetLocalScale(Vec3(0.5f));
    }
    if (name == "box" || name == "turned box") shaped->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
    if (name == "turned box") shaped->SetRotation(QuatFromEuler({0, 45, 0}));
    n->SetPosition({1 + c.nearest + 0.02f, 1.5f, 0});
    Step(2);
    EXPECT_TRUE(Take().empty()) << "2 cm short";
    n->SetPosition({1 + c.nearest - 0.05f, 1.5f, 0});
    Step(2);
    EXPECT_EQ(Take(), (Lines{"Zone enter " + shaped->name()})) << "5 cm inside";
    n->SetPosition({0, 1.5f, 0});
    Step(2);
    EXPECT_TRUE(Take().empty()) << "wholly inside";
    n->SetPosition({1 + c.nearest + 0.02f, 1.5f, 0});
    Step(2);
    EXPECT_EQ(Take(), (Lines{"Zone exit " + shaped->name()})) << "out again";
    scene().Destroy(n);
    Step();
  }
}

TEST_F(TriggerTest, WhatStandsStillKeepsItsOverlapsAndCostsNoTest) {
  // A row of standing volumes, each with a crate inside, and one box passing along them.
  for (int i = 1; i <= 20; ++i) {
    SceneNode* volume = Box("V" + std::to_string(i), {3.0f * static_cast<float>(i), 1.5f, 0}, {2, 1, 2});
    volume->GetComponent<Collider>()->SetIsTrigger(true);
    if (i <= 2) Listen(volume);
    Box("C" + std::to_string(i), {3.0f * static_cast<float>(i), 1.5f, 0}, Vec3(0.3f));
  }
  Step(2);
  EXPECT_EQ(Take(), (Lines{"V1 enter C1", "V2 enter C2"}));
  EXPECT_EQ(physics().triggerPairCount(), 20u);
  Step(2);
  EXPECT_EQ(physics().triggerTestsLastStep(), 0u) << "nothing moved";

  SceneNode* box = Box("Box", {3, 1.5f, 1.2f}, Vec3(0.5f));
  for (float x : {3.0f, 4.5f, 6.0f, 9.0f}) {
    box->SetPosition({x, 1.5f, 1.2f});
    Step(2);
  }
  EXPECT_EQ(Take(), (Lines{"V1 enter Box", "V1 exit Box", "V2 enter Box", "V2 exit Box"}));
  box->SetPosition({9.5f, 1.5f, 1.2f});
  Step(3);
  EXPECT_LE(physics().triggerTestsLastStep(), 2u) << "only the volumes the moving box meets test it";
  EXPECT_EQ(physics().triggerPairCount(), 21u);
}

TEST_F(TriggerTest, AMovedOrResizedShapeMeetsWhatStands) {
  Box("Crate", {0, 1.5f, 0}, Vec3(0.3f));
  SceneNode* post = Box("Post", {2, 1.5f, 0}, Vec3(0.5f));
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Crate"}));
  // The volume moves off the crate it stood around, onto another that stands.
  zone->SetPosition({2.5f, 1.5f, 0});
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Crate", "Zone enter Post"}));
  // The post grows out of the volume's reach and shrinks back, without moving.
  post->SetPosition({4.5f, 1.5f, 0});
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Post"}));
  post->GetComponent<BoxCollider>()->SetSize(Vec3(3));
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Post"}));
  post->GetComponent<BoxCollider>()->SetSize(Vec3(0.5f));
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Post"}));
}

TEST_F(TriggerTest, APartOfABodyLeavesWhileTheOtherStaysInside) {
  SceneNode* cart = NewNode("Cart");
  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Box("Front", {0.5f, 1.5f, 0}, Vec3(0.3f), cart);
  SceneNode* back = Box("Back", {-0.5f, 1.5f, 0}, Vec3(0.3f), cart);
  Listen(cart);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone enter Front", "Cart enter Zone", "Zone enter Back", "Cart enter Zone"}));
  back->SetLocalPosition({-3, 1.5f, 0});
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Back", "Cart exit Zone"}));
  // The whole cart moved by its body: the front leaves too.
  cart->SetPosition({10, 0, 0});
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Zone exit Front", "Cart exit Zone"}));
}

TEST_F(TriggerTest, ABoxAsleepInsideStaysInsideAndLayersChangedAtRunTimeApply) {
  Floor();
  Layers::SetName(15, "Ground");
  SceneNode* ground = Box("Ground", {0, 0.3f, 0}, {2, 0.4f, 2});  // clear of the floor
  ground->GetComponent<Collider>()->SetIsTrigger(true);
  ground->SetLayer(15);
  Listen(ground);
  Rigidbody* box = DynamicBox("Box", {0, 2, 0});
  ASSERT_TRUE(StepUntil([&] { return box->IsSleeping(); }, 600));
  EXPECT_EQ(Take(), (Lines{"Zone enter Box", "Zone exit Box", "Ground enter Box"}));
  Step(3);
  EXPECT_EQ(physics().triggerTestsLastStep(), 0u) << "a sleeping body does not move";
  EXPECT_TRUE(Take().empty());

  // Ignoring the pair's layers ends the overlap of things that stand still; allowing it again
  // brings it back, as does the volume moving to a layer that meets the box.
  physics().IgnoreLayerCollision(15, 0, true);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Ground exit Box"}));
  physics().IgnoreLayerCollision(15, 0, false);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Ground enter Box"}));
  physics().IgnoreLayerCollision(15, 0, true);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Ground exit Box"}));
  ground->SetLayer(0);
  Step(2);
  EXPECT_EQ(Take(), (Lines{"Ground enter Box"}));
}

}  // namespace
