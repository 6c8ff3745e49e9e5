// The headless side of lighting: which lamps each ground cell lists, the unit meshes parts are
// scaled from, the baked occlusion of static surfaces and the static geometry's bookkeeping.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/AmbientOcclusionBaker.h"
#include "engine/graphics/LightGrid.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/StaticGeometry.h"
#include "engine/scene/Camera.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Checks the lighting data prepared on the CPU, without drawing anything. The grid tests build
// lamps with Lamp() and read a cell's list back through LampsAt(). The occlusion test bakes a
// floor and a wall from boxes and compares how open single points are. The static geometry test
// builds batches from live renderers and then changes a colour, a position and the enabled state,
// to see which change needs a rebuild and which only a patch.
LightData Lamp(const Vec3& position, float range, float brightness = 1) {
  LightData l;
  l.type = LightType::Point;
  l.position = position;
  l.range = range;
  l.colour = Vec3(brightness);
  return l;
}

// Copies the slots of the cell that holds p. An entry is a lamp's index in the built list plus
// one, and 0 marks an empty slot.
std::vector<uint8_t> LampsAt(const LightGrid& grid, const Vec3& p) {
  int x = 0, z = 0;
  grid.CellOf(p, x, z);
  const uint8_t* cell = grid.Cell(x, z);
  return {cell, cell + grid.slots()};
}

TEST(LightGridTest, ACellListsOnlyTheLampsThatReachItStrongestFirst) {
  // Two lamps far apart, a dim one overlapping the first; directional lights never enter.
  LightData sun;
  sun.type = LightType::Directional;
  // At a height of 3 with range 4 a lamp reaches sqrt(16 - 9), about 2.6, along the ground. The
  // origin is thus lit by the first lamp and the dim third one, entries 1 and 3, but not by the
  // second at x = 20.
  const std::vector<LightData> lamps{Lamp({0, 3, 0}, 4), Lamp({20, 3, 0}, 4), Lamp({1, 3, 0}, 4, 0.2f), sun};
  LightGrid grid;
  grid.Build(lamps, 4);
  EXPECT_EQ(LampsAt(grid, {0, 0, 0}), (std::vector<uint8_t>{1, 3, 0, 0}));
  EXPECT_EQ(LampsAt(grid, {20, 0, 0}), (std::vector<uint8_t>{2, 0, 0, 0}));
  EXPECT_EQ(LampsAt(grid, {10, 0, 0}), (std::vector<uint8_t>{0, 0, 0, 0})) << "between them, out of reach";
  EXPECT_EQ(grid.dropped(), 0);

  // One slot: the dim lamp falls off the shared cells and is counted.
  grid.Build(lamps, 1);
  EXPECT_EQ(LampsAt(grid, {0, 0, 0}), (std::vector<uint8_t>{1}));
  // Lamps that reach a cell but find no free slot are counted, so too small a slot count can be
  // noticed.
  EXPECT_GT(grid.dropped(), 0);

  grid.Build({}, 4);
  EXPECT_EQ(LampsAt(grid, {0, 0, 0}), (std::vector<uint8_t>{0, 0, 0, 0})) << "no lamp: one empty cell";
}

TEST(LightGridTest, UnitMeshesFoldTheSizeIntoTheScaleButKeepCapsuleCapsRound) {
  // A capsule is scaled by one factor for all axes, since uneven scaling would flatten its caps.
  // Size {0.5, 2, 0.5} becomes a unit of {0.25, 1, 0.25} with scale 2, while the box and the
  // cylinder take their whole size as scale.
  struct Case {
    PrimitiveShape shape;
    Vec3 size, unitSize;
  } cases[] = {
      {PrimitiveShape::Box, {0.4f, 0.2f, 3}, {1, 1, 1}},
      {PrimitiveShape::Cylinder, {0.1f, 0.3f, 0.1f}, {1, 1, 1}},
      {PrimitiveShape::Plane, {4, 0, 2}, {1, 0, 1}},
      {PrimitiveShape::Capsule, {0.5f, 2, 0.5f}, {0.25f, 1, 0.25f}},
  };
  for (const auto& c : cases) {
    Vec3 scale(0);
    const PrimitiveDesc unit = RenderQueue::UnitMesh(PrimitiveDesc{c.shape, c.size, 12}.Normalised(), scale);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(unit.size[a], c.unitSize[a], 1e-5f) << static_cast<int>(c.shape);
      // A plane has no thickness, so its y axis has no size for the scale to restore.
      if (c.unitSize[a] > 0) {
        EXPECT_NEAR(unit.size[a] * scale[a], c.size[a], 1e-5f) << static_cast<int>(c.shape);
      }
    }
  }
}

TEST(AmbientOcclusionTest, CornersAreDarkerThanTheOpenFloorAndNothingHidesItself) {
  AmbientOcclusionBaker baker;
  // A floor (owner 0) and a wall standing on it at x = 0 (owner 1).
  baker.AddOccluder(glm::scale(glm::translate(Mat4(1), {0, -0.05f, 0}), {20, 0.1f, 20}), 0);
  // The box is 0.2 wide around x = -0.1 and 3 high around y = 1.5, so its face stands at x = 0 and
  // its foot on the floor's top at y = 0.
  baker.AddOccluder(glm::scale(glm::translate(Mat4(1), {-0.1f, 1.5f, 0}), {0.2f, 3, 20}), 1);
  // Comes after the last occluder is added and before the first Openness() query.
  baker.Prepare();
  const Vec3 up(0, 1, 0);
  // The last argument is the owner of the surface being asked about, whose own boxes do not count
  // as hiding it. This point is 5 away from the wall, the next one only 0.05.
  const float open = baker.Openness({5, 0, 0}, up, 0);
  const float corner = baker.Openness({0.05f, 0, 0}, up, 0);
  EXPECT_FLOAT_EQ(open, 1) << "nothing within reach";
  EXPECT_LT(corner, 0.9f);
  // The strength setting limits the darkening: openness does not fall below 1 - strength, with a
  // small allowance for rounding.
  EXPECT_GT(corner, 1 - AmbientOcclusionBaker::Settings{}.strength - 1e-4f);
  EXPECT_FLOAT_EQ(baker.Openness({0, 3, 0}, up, 1), 1) << "the wall's own top is not hidden by the wall";
}

class StaticGeometryTest : public grocer::testing::EngineTest {
 protected:
  RenderRegistry& registry() { return engine->RequireService<RenderRegistry>(); }
  MeshRenderer& Wall(const Vec3& position) {
    auto* r = NewNode("Wall")->AddComponent<MeshRenderer>();
    // The flag is read when the renderer goes live.
    r->isStatic = true;
    // AddComponent() has already made the renderer live with the flag unset, so it is switched off
    // and on again to be taken up as static.
    r->SetEnabled(false);
    r->SetEnabled(true);
    r->size = {4, 3, 0.2f};
    r->node().SetPosition(position);
    return *r;
  }
};

TEST_F(StaticGeometryTest, StaticPartsLeaveTheQueueAndRebuildOnlyWhenTheyChange) {
  MeshRenderer& wall = Wall({0, 1.5f, 6});
  MeshRenderer& glass = Wall({0, 1.5f, 8});
  glass.material.transparent = true;
  StaticGeometry geometry;
  // Refresh() returns whether it rebuilt the geometry, which the first call must do.
  ASSERT_TRUE(geometry.Refresh(registry()));
  EXPECT_EQ(geometry.batches().size(), 1u) << "the opaque wall, in one draw";
  // A plain box has 6 faces of 4 vertices, 24 in all, so more than that shows the faces were
  // divided.
  EXPECT_GT(geometry.vertices().size(), 24u) << "long faces are cut into cells";
  EXPECT_GT(geometry.UpdateMaterials(registry()).count, 0u) << "first colours";
  // The first call has already passed on the colours, so a second one without a change finds
  // nothing to patch.
  EXPECT_EQ(geometry.UpdateMaterials(registry()).count, 0u);
  EXPECT_FALSE(geometry.Refresh(registry())) << "nothing changed";

  auto* cam = NewNode("Camera");
  cam->AddComponent<Camera>();
  RenderQueue q;
  // Begin() takes the view, AddRenderers() collects the parts and Finish() closes the queue, after
  // which the two lists are read.
  q.Begin(cam->GetComponent<Camera>()->ProjectionMatrix() * cam->GetComponent<Camera>()->ViewMatrix(), Vec3(0));
  q.AddRenderers(registry());
  q.Finish();
  EXPECT_EQ(q.opaque().size(), 0u) << "the static geometry draws the opaque wall";
  EXPECT_EQ(q.transparent().size(), 1u) << "blended static parts are still sorted each frame";

  wall.material.baseColour = Colour(1, 0, 0);
  EXPECT_GT(geometry.UpdateMaterials(registry()).count, 0u) << "a colour change patches, no rebuild";
  wall.node().SetPosition({1, 1.5f, 6});
  EXPECT_TRUE(geometry.Refresh(registry())) << "moved";
  wall.SetEnabled(false);
  EXPECT_TRUE(geometry.Refresh(registry())) << "gone";
  // The glass is still enabled and static, but transparent parts do not enter the batches, so none
  // remain.
  EXPECT_TRUE(geometry.batches().empty());
}

}  // namespace
