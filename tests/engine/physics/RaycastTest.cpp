// Rays, screen rays, sweeps and overlap tests against layer masks, as the player's targeting and
// the checkout's taps use them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace {

class RaycastTest : public grocer::testing::PhysicsTest {
 protected:
  RaycastTest() {
    Layers::SetName(9, "DisplayPack");
    Layers::SetName(10, "Item");
    // A shelf with one slot on "DisplayPack" in front of its back panel on "Default".
    shelf = NewNode("Shelf");
    shelf->SetPosition({0, 0, 2});
    slot = Box("Slot0", {0, 1, 2}, {0.5f, 0.3f, 0.4f}, shelf);
    slot->SetLayer(9);
    back = Box("Back", {0, 1, 2.5f}, {2, 2, 0.1f}, shelf);
  }
  static Ray Forward(const Vec3& from) { return {from, {0, 0, 1}}; }

  SceneNode* shelf = nullptr;
  SceneNode* slot = nullptr;
  SceneNode* back = nullptr;
};

TEST_F(RaycastTest, RayThroughSlotHitsOnlyWithItsLayerInTheMask) {
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Forward({0, 1, 0}), hit, 3.0f, Layers::Mask({"DisplayPack"})));
  EXPECT_EQ(hit.node, slot);
  EXPECT_EQ(hit.collider, slot->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 1.8f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 1.8f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // Without "DisplayPack" the ray passes through the slot to the panel behind it.
  ASSERT_TRUE(physics().Raycast(Forward({0, 1, 0}), hit, 3.0f, Layers::Mask({"Default"})));
  EXPECT_EQ(hit.node, back);
  EXPECT_NEAR(hit.distance, 2.45f, 1e-3f);
  EXPECT_FALSE(physics().Raycast(Forward({0, 1, 0}), hit, 3.0f, Layers::Mask({"Item"})));
  EXPECT_EQ(hit.collider, nullptr);
  // Too short to reach.
  EXPECT_FALSE(physics().Raycast(Forward({0, 1, 0}), 1.7f, Layers::Mask({"DisplayPack"})));
}

TEST_F(RaycastTest, BadRaysHitNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
  } cases[] = {
      {"zero direction", {{0, 1, 0}, {0, 0, 0}}, 10},  {"zero length", {{0, 1, 0}, {0, 0, 1}}, 0},
      {"negative length", {{0, 1, 0}, {0, 0, 1}}, -5}, {"NaN length", {{0, 1, 0}, {0, 0, 1}}, nan},
      {"NaN direction", {{0, 1, 0}, {nan, 0, 1}}, 10}, {"infinite direction", {{0, 1, 0}, {0, 0, inf}}, 10},
      {"NaN origin", {{nan, 1, 0}, {0, 0, 1}}, 10},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_FALSE(physics().Raycast(c.ray, hit, c.maxDistance, LayerMask::Everything())) << c.what;
    EXPECT_TRUE(physics().RaycastAll(c.ray, c.maxDistance, LayerMask::Everything()).empty()) << c.what;
    EXPECT_FALSE(physics().SphereCast(c.ray, 0.1f, hit, c.maxDistance, LayerMask::Everything())) << c.what;
  }
  // An unnormalised direction is fine, and an endless ray is cut to the longest length.
  EXPECT_TRUE(physics().Raycast({{0, 1, 0}, {0, 0, 7}}, inf, Layers::Mask({"DisplayPack"})));
}

TEST_F(RaycastTest, RaysFollowCollidersMovedOrSwitchedOffByHand) {
  const LayerMask slots = Layers::Mask({"DisplayPack"});
  RaycastHit hit;
  // Moving the parent moves the slot; no physics step is needed before the next ray.
  shelf->SetPosition({3, 0, 2});
  EXPECT_FALSE(physics().Raycast(Forward({0, 1, 0}), hit, 5, slots));
  ASSERT_TRUE(physics().Raycast(Forward({3, 1, 0}), hit, 5, slots));
  EXPECT_EQ(hit.node, slot);
  // A ray that starts inside the slot does not see it.
  EXPECT_FALSE(physics().Raycast(Forward({3, 1, 2}), hit, 5, slots));

  slot->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(physics().Raycast(Forward({3, 1, 0}), hit, 5, slots));
  slot->GetComponent<Collider>()->SetEnabled(true);
  slot->SetLayer(10);  // layers are read as they are now
  EXPECT_FALSE(physics().Raycast(Forward({3, 1, 0}), hit, 5, slots));
  EXPECT_TRUE(physics().Raycast(Forward({3, 1, 0}), hit, 5, Layers::Mask({"Item"})));
  shelf->SetActive(false);
  EXPECT_FALSE(physics().Raycast(Forward({3, 1, 0}), hit, 5, LayerMask::Everything()));
}

TEST_F(RaycastTest, ScreenRayFromTheCameraHitsWhatIsInTheMiddleOfTheScreen) {
  engine->device().screenWidth = 800;
  engine->device().screenHeight = 600;
  SceneNode* cam = NewNode("Camera");
  cam->SetPosition({0, 1, 0});
  auto* camera = cam->AddComponent<Camera>();
  RaycastHit hit;
  ASSERT_TRUE(physics().ScreenRaycast(*camera, {400, 300}, hit, 10, Layers::Mask({"DisplayPack"})));
  EXPECT_EQ(hit.node, slot);
  EXPECT_NEAR(hit.distance, 1.8f, 1e-3f);
  // The top-left corner looks up and to the left, past the slot.
  EXPECT_FALSE(physics().ScreenRaycast(*camera, {0, 0}, hit, 10, Layers::Mask({"DisplayPack"})));
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAsked) {
  SceneNode* zone = Box("Zone", {0, 1, 1}, {1, 1, 0.5f});
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Forward({0, 1, 0}), hit, 5, LayerMask::Everything()));
  EXPECT_EQ(hit.node, zone);
  ASSERT_TRUE(physics().Raycast(Forward({0, 1, 0}), hit, 5, LayerMask::Everything(), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.node, slot);
  physics().SetQueriesHitTriggers(false);
  ASSERT_TRUE(physics().Raycast(Forward({0, 1, 0}), hit, 5, LayerMask::Everything()));
  EXPECT_EQ(hit.node, slot);

  // RaycastAll: one hit per collider, nearest first.
  const auto all =
      physics().RaycastAll(Forward({0, 1, 0}), 5, LayerMask::Everything(), QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].node, zone);
  EXPECT_EQ(all[1].node, slot);
  EXPECT_EQ(all[2].node, back);
}

TEST_F(RaycastTest, SweepsAndOverlapsRespectTheMask) {
  RaycastHit hit;
  // A sphere swept along x = 0.4 brushes the slot (half width 0.25) that a ray there misses.
  EXPECT_FALSE(physics().Raycast(Forward({0.4f, 1, 0}), hit, 3, Layers::Mask({"DisplayPack"})));
  ASSERT_TRUE(physics().SphereCast(Forward({0.4f, 1, 0}), 0.2f, hit, 3, Layers::Mask({"DisplayPack"})));
  EXPECT_EQ(hit.node, slot);

  const auto found = physics().OverlapBox({0, 1, 2.2f}, {0.3f, 0.3f, 0.3f}, Quat(1, 0, 0, 0), LayerMask::Everything());
  ASSERT_EQ(found.size(), 2u);  // the slot and the panel, in creation order
  EXPECT_EQ(&found[0]->node(), slot);
  EXPECT_EQ(&found[1]->node(), back);
  EXPECT_TRUE(physics().CheckBox({0, 1, 2}, {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0), Layers::Mask({"DisplayPack"})));
  EXPECT_FALSE(physics().CheckBox({0, 1, 2}, {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0), Layers::Mask({"Item"})));
  EXPECT_FALSE(physics().CheckSphere({0, 3, 0}, 0.5f));
  EXPECT_TRUE(physics().CheckSphere({0, 1, 1.6f}, 0.25f));
}

TEST_F(RaycastTest, MeshColliderOfBoxesIsSolidFromOutside) {
  SceneNode* counter = NewNode("Counter");
  counter->SetPosition({5, 0, 0});
  auto* mesh = counter->AddComponent<MeshCollider>();
  mesh->AddBox({{0, 0.5f, 0}, {1, 1, 1}, {0, 0, 0}});
  EXPECT_EQ(mesh->triangleCount(), 12u);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({{5, 0.5f, -3}, {0, 0, 1}}, hit, 10));
  EXPECT_EQ(hit.node, counter);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);
  // Faces are one-sided: from inside, the ray leaves without a hit.
  EXPECT_FALSE(physics().Raycast({{5, 0.5f, 0}, {0, 0, 1}}, hit, 10));
  const Bounds b = mesh->bounds();
  EXPECT_TRUE(b.Contains({5, 0.9f, 0.4f}));
  EXPECT_FALSE(b.Contains({5, 1.1f, 0}));
}

}  // namespace
