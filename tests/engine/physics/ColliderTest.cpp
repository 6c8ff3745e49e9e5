// Colliders declared in scene files, their world bounds, and the static geometry they hand to
// the navigation baker.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace {

// Checks three things about colliders: that a JSON template yields components with the declared
// values, that world bounds and rays agree on a turned and scaled box, and which colliders offer
// triangles as static geometry. Each test builds its own nodes through the fixture's helpers, then
// reads the components directly or queries the physics world. None of them advances the
// simulation, so the results must follow from the set-up alone.
class ColliderTest : public grocer::testing::PhysicsTest {};

TEST_F(ColliderTest, SceneFilesDeclareCollidersAndBodies) {
  // The name has to exist before the template is instantiated, since both its "layer" entry and
  // the ray's mask refer to the layer by name.
  Layers::SetName(9, "DisplayPack");
  engine->assets().Override("templates/TestCarton.json", R"({
    "name": "Carton", "position": [0, 2, 0], "layer": "DisplayPack",
    "components": [
      {"type": "BoxCollider", "fields": {"center": [0, 0.1, 0], "size": [0.4, 0.2, 0.3]}},
      {"type": "Rigidbody", "fields": {"mass": 2, "isKinematic": true, "drag": 0.5, "constraints": 112}}
    ],
    "children": [
      {"name": "Reach", "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.8}}]},
      {"name": "Lid", "components": [{"type": "CapsuleCollider",
        "fields": {"radius": 0.05, "height": 0.4, "direction": 0, "center": [0, 0.25, 0]}}]},
      {"name": "Base", "components": [{"type": "MeshCollider",
        "fields": {"boxes": [{"center": [0, -0.5, 0], "size": [1, 0.1, 1]}]}}]},
      {"name": "Walker", "components": [{"type": "CharacterController",
        "fields": {"radius": 0.3, "height": 1.8, "stepOffset": 0.25, "slopeLimit": 40, "skinWidth": 0.05}}]}
    ]})");
  // Capturing starts before Instantiate so that errors logged while the template is built are
  // counted.
  grocer::testing::LogCapture log;
  SceneNode* carton = SceneBuilder::Instantiate(*engine, scene(), "TestCarton");
  ASSERT_NE(carton, nullptr);
  EXPECT_TRUE(log.errors().empty());
  auto* box = carton->GetComponent<BoxCollider>();
  auto* rb = carton->GetComponent<Rigidbody>();
  ASSERT_TRUE(box && rb);
  EXPECT_EQ(box->size(), Vec3(0.4f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(rb->mass(), 2);
  EXPECT_TRUE(rb->isKinematic());
  // The template has no field of this name; the flag has to come out of "constraints".
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_TRUE(carton->FindChild("Reach")->GetComponent<SphereCollider>()->isTrigger());
  EXPECT_EQ(carton->FindChild("Lid")->GetComponent<CapsuleCollider>()->direction(), 0);
  // One box gives six faces of two triangles each.
  EXPECT_EQ(carton->FindChild("Base")->GetComponent<MeshCollider>()->triangleCount(), 12u);
  EXPECT_FLOAT_EQ(carton->FindChild("Walker")->GetComponent<CharacterController>()->stepOffset(), 0.25f);

  // The box's centre offset counts: its top is at 2 + 0.1 + 0.1.
  RaycastHit hit;
  // The mask matters as much as ignoring triggers: the Lid capsule is solid and tops out at 2 +
  // 0.25 + 0.05 = 2.3, above the box, so 2.2 is met only if the children are not on the carton's
  // layer.
  ASSERT_TRUE(physics().Raycast({{0, 5, 0}, {0, -1, 0}}, hit, 10, Layers::Mask({"DisplayPack"}),
                                QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.point.y, 2.2f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(ColliderTest, BoundsFollowTheNodesTransform) {
  SceneNode* n = Box("Box", {1, 2, 3}, {2, 1, 1});
  n->SetEulerAngles({0, 90, 0});
  n->SetLocalScale({1, 2, 1});
  // Scale applies before the turn: size (2, 1, 1) becomes (2, 2, 1), then the yaw swaps x and z to
  // give (1, 2, 2), halved for the extents.
  const Bounds b = n->GetComponent<Collider>()->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);  // the long side turned onto z
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
  // Rays see the same box.
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({{1, 2, -5}, {0, 0, 1}}, hit, 20));
  // The centre is at z = 3 with extent 1, so the near face is at 2; an unturned box would be hit
  // at 2.5.
  EXPECT_NEAR(hit.point.z, 2.0f, 1e-3f);
}

TEST_F(ColliderTest, OnlySolidUnmovingCollidersAreStaticGeometry) {
  SceneNode* wall = Box("Wall", {0, 1, 0}, {1, 2, 1});
  SceneNode* trigger = Box("Trigger", {3, 1, 0}, {1, 1, 1});
  trigger->GetComponent<Collider>()->SetIsTrigger(true);
  Rigidbody* falling = DynamicBox("Falling", {6, 1, 0});
  Rigidbody* carried = DynamicBox("Carried", {9, 1, 0});
  // Being kinematic is the only difference from "Falling", and it is enough to make this box count
  // as static.
  carried->SetIsKinematic(true);
  SceneNode* off = Box("Off", {12, 1, 0}, {1, 1, 1});
  off->GetComponent<Collider>()->SetEnabled(false);
  SceneNode* ball = NewNode("Ball");
  ball->SetPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  NewNode("Player")->AddComponent<CharacterController>();

  GeometryBuffer g;
  std::vector<std::string> contributors;
  scene().ForEachNode([&](SceneNode& n) {
    for (auto* source : n.GetComponents<StaticGeometrySource>())
      if (source->ContributesStaticGeometry()) {
        contributors.push_back(n.name());
        source->AppendStaticGeometry(g);
      }
  });
  // Order matters here, because the triangle offset below relies on both boxes coming before the
  // ball.
  EXPECT_EQ(contributors, (std::vector<std::string>{"Wall", "Carried", "Ball"}));
  // A sphere is handed over as a closed surface wound outward, like the boxes.
  ASSERT_GT(g.triangleCount(), 24u);
  // Wall and Carried fill triangles 0 to 23, twelve each, so the ball's begin at 24, which reads
  // indices 72 to 74.
  for (size_t t = 24; t < g.triangleCount(); ++t) {
    const Vec3 a = g.vertices[g.indices[t * 3]], b = g.vertices[g.indices[t * 3 + 1]],
               c = g.vertices[g.indices[t * 3 + 2]];
    // The cross product is the face normal; a positive dot with the direction from the ball's
    // centre to the triangle's centroid means it points outward. A triangle of zero area would
    // fail too.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - Vec3(0, 5, 0)), 0) << t;
  }
  (void)wall;
  (void)falling;
}

}  // namespace
