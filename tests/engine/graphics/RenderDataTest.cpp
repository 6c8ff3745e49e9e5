// Render data as designers declare it (scene JSON), the registry that tracks it, shared
// materials, and how a frame's parts become batches and lights.
#include <gtest/gtest.h>

#include <array>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/graphics/LightSet.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Outline.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Camera.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

// Fixture for tests that place real components in a scene and then look at what the registry, the
// render queue or the light set makes of them.
class RenderDataTest : public grocer::testing::EngineTest {
 protected:
  RenderRegistry& registry() { return engine->RequireService<RenderRegistry>(); }

  // A camera at the origin looking along +Z.
  Camera& MakeCamera() {
    auto* node = NewNode("Camera");
    node->SetTag("MainCamera");
    return *node->AddComponent<Camera>();
  }
  // Leaves the shape at its default, which is a box, and returns the component itself so that a
  // test can still change shape, material or parts before the frame is built.
  MeshRenderer& Box(const Vec3& position, const Colour& colour, const Vec3& size = {0.2f, 0.2f, 0.2f}) {
    auto* r = NewNode("Box")->AddComponent<MeshRenderer>();
    r->node().SetPosition(position);
    r->size = size;
    r->material.baseColour = colour;
    return *r;
  }
  void BeginFrame(RenderQueue& q, const Camera& cam) {
    // The matrix and eye position are taken as they stand at this call, so the camera has to be
    // placed and turned first. View is applied before projection, hence its place on the right.
    q.Begin(cam.ProjectionMatrix() * cam.ViewMatrix(), cam.node().position());
  }
};

TEST_F(RenderDataTest, SceneFilesDeclareModelsLightsSettingsAndOutlines) {
  // The override stands in for a file at the path that loading "TestRender" resolves to. It mixes
  // spellings on purpose: shape names in either case, colours as a hex string or as four numbers.
  engine->assets().Override("scenes/TestRender.json", R"({"nodes": [
    {"name": "Bottle", "components": [
      {"type": "MeshRenderer", "fields": {"shape": "cylinder", "size": [0.3, 1, 0.3], "segments": 10,
        "material": {"baseColour": "#ff0000", "emission": [0.2, 0.2, 0.2, 1]},
        "parts": [{"shape": "Sphere", "size": [0.2, 0.2, 0.2], "offset": [0, 0.6, 0], "rotation": [0, 90, 0],
                   "materialAsset": "Glass"}]}},
      {"type": "Outline", "enabled": false, "fields": {"colour": [0, 1, 0, 1], "width": 4}}]},
    {"name": "Lamp", "rotation": [90, 0, 0],
     "components": [{"type": "Light", "fields": {"type": "spot", "intensity": 2, "range": 6, "spotAngle": 40}}]},
    {"name": "World", "components": [{"type": "RenderSettings",
      "fields": {"ambient": [0.1, 0.2, 0.3, 1], "fogMode": "linear", "fogStart": 5, "fogEnd": 50}}]}
  ]})");
  // Has to exist before the load, or errors logged while loading would go unseen.
  LogCapture log;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestRender"));
  EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
  auto* bottle = scene().Find("Bottle")->GetComponent<MeshRenderer>();
  ASSERT_NE(bottle, nullptr);
  EXPECT_EQ(bottle->shape, PrimitiveShape::Cylinder);
  EXPECT_EQ(bottle->segments, 10);
  EXPECT_EQ(bottle->material.baseColour, Colour(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(bottle->material.emission.g, 0.2f);
  EXPECT_FALSE(bottle->material.unlit) << "unset members keep their defaults";
  // The component's own shape is part 0 and the entries of "parts" follow it, so the single
  // declared part is number 1.
  ASSERT_EQ(bottle->partCount(), 2u);
  const MeshPart& cap = bottle->part(1);
  EXPECT_EQ(cap.shape, PrimitiveShape::Sphere);
  EXPECT_EQ(cap.materialAsset, "Glass");
  // A turn of 90 degrees about Y carries +Z to +X. The zero w leaves the offset out, and the
  // result has length 1 although the part is 0.2 deep, so size is not in this matrix.
  EXPECT_NEAR((cap.LocalMatrix() * Vec4(0, 0, 1, 0)).x, 1, 1e-5f) << "part rotation in Euler degrees";

  auto* light = scene().Find("Lamp")->GetComponent<Light>();
  EXPECT_EQ(light->type, LightType::Spot);
  const LightData data = LightSet::From(*light);
  EXPECT_NEAR(data.direction.y, -1, 1e-5f) << "a lamp pitched 90 degrees shines down";
  // The scene names no colour for the lamp, so the 2 is its intensity multiplied into the default.
  EXPECT_NEAR(data.colour.x, 2, 1e-5f);
  // A cosine shrinks as its angle grows, so the inner, narrower cone has the larger one.
  EXPECT_GT(data.cosInner, data.cosOuter);

  auto* settings = registry().settings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->fogMode, FogMode::Linear);
  EXPECT_FLOAT_EQ(settings->ambient.b, 0.3f);

  // The registry counts components, not parts: the bottle has two parts and is still one renderer.
  EXPECT_EQ(registry().renderers().size(), 1u);
  EXPECT_EQ(registry().lights().size(), 1u);
  auto* outline = scene().Find("Bottle")->GetComponent<Outline>();
  EXPECT_FLOAT_EQ(outline->width, 4);
  EXPECT_TRUE(registry().outlines().empty()) << "declared dark";
  // Enabling registers the outline at once; no frame has to run in between.
  outline->SetEnabled(true);
  EXPECT_EQ(registry().outlines().size(), 1u);

  // Names round-trip as names, and copies (pools clone their templates) keep every part.
  const Json written = ToJson(*light);
  EXPECT_EQ(written.Find("type")->AsString(), "spot");
  SceneNode* copy = SceneBuilder::Clone(*scene().Find("Bottle"), nullptr);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<MeshRenderer>();
  ASSERT_EQ(copied->partCount(), 2u);
  EXPECT_EQ(copied->part(1).materialAsset, "Glass");
  EXPECT_EQ(copied->material.baseColour, Colour(1, 0, 0, 1));
  // The clone's renderer has registered itself next to the original's.
  EXPECT_EQ(registry().renderers().size(), 2u);
}

TEST_F(RenderDataTest, UnknownNamesAreErrorsThatNameTheFileAndPlace) {
  // Two kinds of bad value: a name that is not in the list, and a number where a name belongs.
  engine->assets().Override("scenes/TestBadRender.json", R"({"nodes": [
    {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"shape": "pyramid"}}]},
    {"name": "B", "components": [{"type": "Light", "fields": {"type": 7}}]}]})");
  LogCapture log;
  engine->scenes().LoadSceneNow("TestBadRender");
  // The message gives the place as a path through the JSON, with indices counted from zero: first
  // node, first component, field "shape".
  EXPECT_TRUE(log.Contains("/nodes/0/components/0/fields/shape")) << ::testing::PrintToString(log.errors());
  EXPECT_TRUE(log.Contains("expected one of box, cylinder, capsule, sphere, plane, cone"));
  EXPECT_TRUE(log.Contains("/nodes/1/components/0/fields/type"));
  // The node is there in spite of the error: a bad field costs only that field, not the node or
  // the rest of the scene.
  auto* a = scene().Find("A")->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->shape, PrimitiveShape::Box) << "a bad value keeps the default";
}

TEST_F(RenderDataTest, RegistryFollowsEnableDisableAndDestroy) {
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(&Box({0, 0, i}, Colour::White()));
  EXPECT_EQ(registry().renderers().size(), 5u);
  // Three ways of leaving the registry: node switched off, component disabled, node destroyed.
  // Boxes 2 and 4 remain.
  boxes[1]->node().SetActive(false);
  boxes[3]->SetEnabled(false);
  // From here on boxes[0] must not be used; the pointer in the vector is not cleared.
  scene().Destroy(&boxes[0]->node());
  Step();
  const auto& live = registry().renderers();
  EXPECT_EQ(live.size(), 2u);
  // Looked up rather than compared by index, so the test does not depend on the order the registry
  // keeps.
  EXPECT_NE(std::find(live.begin(), live.end(), boxes[2]), live.end());
  EXPECT_NE(std::find(live.begin(), live.end(), boxes[4]), live.end());
  boxes[1]->node().SetActive(true);
  boxes[3]->SetEnabled(true);
  // Two that stayed plus two that came back; the destroyed box stays out.
  EXPECT_EQ(registry().renderers().size(), 4u);
  boxes[3]->SetEnabled(false);
  // A second removal must not take some other entry with it: the count goes from 4 to 3, not to 2.
  boxes[3]->SetEnabled(false);  // twice is harmless
  EXPECT_EQ(registry().renderers().size(), 3u);
}

TEST_F(RenderDataTest, SharedMaterialsChangeEveryPartNamingThemAndMissingOnesFallBack) {
  engine->assets().Override("resources/materials/TestLampGlass.json", R"({"baseColour": "#ffffcc", "unlit": true})");
  MeshRenderer& a = Box({0, 0, 2}, Colour::Red());
  MeshRenderer& b = Box({1, 0, 2}, Colour::Red());
  // Both boxes also carry a red material of their own; a shared name that can be found takes
  // precedence over it.
  a.materialAsset = b.materialAsset = "TestLampGlass";
  Material* glass = registry().SharedMaterial("TestLampGlass");
  ASSERT_NE(glass, nullptr);
  EXPECT_TRUE(glass->unlit);
  EXPECT_EQ(glass->emission, Colour(0, 0, 0, 1)) << "missing members keep defaults";
  // Written through the pointer to the one shared object, so every part naming the material sees
  // the change without being touched.
  glass->emission = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(registry().MaterialOf(a).emission, glass->emission);
  EXPECT_EQ(&registry().MaterialOf(b), glass);

  MeshRenderer& c = Box({2, 0, 2}, Colour::Green());
  c.materialAsset = "NoSuchGlass";
  LogCapture log;
  // Compares addresses: the fallback is the component's own material, not a copy or a common
  // default.
  EXPECT_EQ(&registry().MaterialOf(c), &c.material);
  EXPECT_EQ(&registry().MaterialOf(c), &c.material);
  EXPECT_EQ(log.errors().size(), 1u) << "logged once, not every frame";
}

TEST_F(RenderDataTest, PartsOfOneShapeShareABatchWhateverTheirSizeColourAndShading) {
  Camera& cam = MakeCamera();
  // A 10 by 10 grid: the remainder gives the column, the integer division the row. Red runs from 0
  // to 0.99, which adds up to 49.5 and is checked below.
  for (int i = 0; i < 100; ++i) Box({(i % 10) * 0.3f - 1.5f, (i / 10) * 0.3f - 1.5f, 6}, Colour(i / 100.0f, 0, 0));
  Box({0, 0, 5}, Colour::White(), {0.4f, 0.2f, 0.2f});  // another size: the same unit mesh, scaled
  MeshRenderer& unlit = Box({0, 0, 4}, Colour::White());
  unlit.material.unlit = true;
  Box({0, 0, -5}, Colour::White());   // behind the camera
  Box({0, 0, 500}, Colour::White());  // past the far plane
  MeshRenderer& nearGlass = Box({0, 0, 3}, Colour(1, 1, 1, 0.5f));
  MeshRenderer& farGlass = Box({0, 0, 9}, Colour(1, 1, 1, 0.5f), {0.3f, 0.3f, 0.3f});
  farGlass.shape = PrimitiveShape::Cylinder;
  nearGlass.material.transparent = farGlass.material.transparent = true;
  // Appends a copy of the box's own part and shifts it sideways, so this renderer submits two
  // parts of the same mesh.
  nearGlass.parts.push_back(nearGlass.part());
  nearGlass.parts.back().offset = {0.5f, 0, 0};

  RenderQueue q;
  BeginFrame(q, cam);
  // The queue is used in a fixed order: Begin with the view, add the renderers, Finish, and only
  // then read the batches and instances.
  q.AddRenderers(registry());
  q.Finish();
  EXPECT_EQ(q.culled(), 2);
  ASSERT_EQ(q.opaque().size(), 1u) << "every opaque box is one draw";
  const DrawBatch& boxes = q.opaque()[0];
  // The 100 grid boxes, the resized one and the unlit one. The two out of view and the glass are
  // not among them.
  ASSERT_EQ(boxes.instanceCount, 102u);
  float redSum = 0;
  int unlitCount = 0;
  for (uint32_t i = 0; i < boxes.instanceCount; ++i) {
    const InstanceData& d = q.instances()[boxes.firstInstance + i];
    // The white boxes have green at 1, so this picks out just the grid.
    if (d.colour.g == 0) redSum += d.colour.r;
    // Alpha of the emission carries the unlit flag for each instance, which is why lit and unlit
    // boxes can share a draw.
    if (d.emission.a == 0) ++unlitCount;
    // Only the resized box lies at depth 5. The lengths of its matrix columns are its extents
    // along x and y.
    if (std::abs(d.Position().z - 5) < 1e-4f) {
      const Mat4 m = d.Model();
      EXPECT_NEAR(glm::length(Vec3(m[0])), 0.4f, 1e-5f) << "the part's size travels in its matrix";
      EXPECT_NEAR(glm::length(Vec3(m[1])), 0.2f, 1e-5f);
    }
  }
  EXPECT_NEAR(redSum, 49.5f, 1e-3f) << "every instance keeps its colour";
  EXPECT_EQ(unlitCount, 1) << "shading travels per instance";

  // Blending needs what lies behind to be drawn first, so transparent parts are sorted far to
  // near. The cylinder at 9 comes before the boxes at 3, and neighbours with the same mesh are
  // still joined.
  ASSERT_EQ(q.transparent().size(), 2u) << "far glass, then the near glass's two parts in one call";
  EXPECT_EQ(q.transparent()[0].instanceCount, 1u);
  EXPECT_NEAR(q.instances()[q.transparent()[0].firstInstance].Position().z, 9, 1e-5f) << "far first";
  EXPECT_EQ(q.transparent()[1].instanceCount, 2u);
}

TEST_F(RenderDataTest, OpaqueBatchesAndTheirInstancesRunNearToFar) {
  Camera& cam = MakeCamera();
  // Added out of order, so that the order 3, 5, 8 checked at the end can come only from sorting.
  for (float z : {8.0f, 3.0f, 5.0f}) Box({0, 0, z}, Colour::White());
  Box({1, 0, 6}, Colour::White(), {0.5f, 0.5f, 0.5f}).shape = PrimitiveShape::Cylinder;
  Box({-1, 0, 2}, Colour::White(), {0.3f, 0.3f, 0.3f}).shape = PrimitiveShape::Sphere;
  RenderQueue q;
  BeginFrame(q, cam);
  q.AddRenderers(registry());
  q.Finish();
  ASSERT_EQ(q.opaque().size(), 3u);
  // Drawing near things first lets the depth test reject hidden pixels. The sphere at depth 2
  // leads, then the boxes starting at 3, although one of them lies at 8, behind the cylinder at 6.
  EXPECT_EQ(q.opaque()[0].key.mesh.shape, PrimitiveShape::Sphere);
  EXPECT_EQ(q.opaque()[1].key.mesh.shape, PrimitiveShape::Box);
  const DrawBatch& three = q.opaque()[1];
  ASSERT_EQ(three.instanceCount, 3u);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(q.instances()[three.firstInstance + i].Position().z, (std::array{3.0f, 5.0f, 8.0f})[i]);
}

TEST_F(RenderDataTest, RoundShapesSmallOnScreenDropSides) {
  const PrimitiveDesc cylinder = PrimitiveDesc{PrimitiveShape::Cylinder, {1, 1, 1}, 16}.Normalised();
  struct Case {
    float radiusPixels;
    int segments;
  } cases[] = {{100, 16}, {10.3f, 16}, {10, 8}, {7.7f, 8}, {7.5f, 6}, {0.5f, 6}};  // sides 2 pi r / 8 px
  for (const auto& c : cases)
    EXPECT_EQ(RenderQueue::DetailSegments(cylinder, c.radiusPixels, 8), c.segments) << c.radiusPixels;
  EXPECT_EQ(RenderQueue::DetailSegments(cylinder, 1, 0), 16) << "off";
  const PrimitiveDesc box = PrimitiveDesc{PrimitiveShape::Box, {1, 1, 1}, 0}.Normalised();
  EXPECT_EQ(RenderQueue::DetailSegments(box, 1, 8), box.segments);

  Camera& cam = MakeCamera();
  for (float z : {2.0f, 60.0f}) {
    auto& can = Box({0, 0, z}, Colour::White());
    can.shape = PrimitiveShape::Cylinder;
  }
  RenderQueue q;
  // Pixels covered by one unit at distance 1: half of a 720 pixel high screen over the tangent of
  // half a 60 degree view, about 624. A radius of 0.1 is then 31 pixels at distance 2 and about 1
  // at 60.
  q.SetDetail(360 / std::tan(glm::radians(30.0f)), 8);
  BeginFrame(q, cam);
  q.AddRenderers(registry());
  q.Finish();
  ASSERT_EQ(q.opaque().size(), 2u) << "near and far cans use different meshes";
  EXPECT_EQ(q.opaque()[0].key.mesh.segments, 16);
  EXPECT_EQ(q.opaque()[1].key.mesh.segments, 6);
}

TEST_F(RenderDataTest, CullingFollowsTheCameraAndItsFieldOfView) {
  Camera& cam = MakeCamera();
  cam.node().SetEulerAngles({0, 90, 0});  // now looking along +X
  Box({5, 0, 0}, Colour::White());
  // Its angle off the axis is atan(2.5 / 5), about 26.6 degrees, just inside the half angle of 30.
  Box({5, 0, 2.5f}, Colour::White());  // left of centre, inside a 60 degree view
  Box({0, 0, 5}, Colour::White());     // straight off to the side
  Box({-5, 0, 0}, Colour::White());    // behind
  RenderQueue q;
  BeginFrame(q, cam);
  q.AddRenderers(registry());
  // The counts are ready as soon as the renderers are added; only the batches wait for Finish.
  EXPECT_EQ(q.added(), 2);
  EXPECT_EQ(q.culled(), 2);
  // +Z is on the left when looking along +X in this left-handed world.
  const Vec3 screen = cam.WorldToScreenPoint({5, 0, 2.5f});
  EXPECT_LT(screen.x, engine->device().screenWidth / 2.0f);
}

TEST_F(RenderDataTest, FrameLightsAreTheDirectionalOnesAndTheNearestLamps) {
  Camera& cam = MakeCamera();
  auto* sun = NewNode("Sun")->AddComponent<Light>();
  sun->type = LightType::Directional;
  auto* moon = NewNode("Moon")->AddComponent<Light>();
  moon->type = LightType::Directional;
  moon->intensity = 0;  // below the horizon
  std::vector<Light*> lamps;
  for (int i = 0; i < 10; ++i) {
    auto* lamp = NewNode("Lamp")->AddComponent<Light>();
    // Depths 4, 7, 10 and so on up to 31. The first two drop out below, so the nearest three left
    // are 10, 13 and 16.
    lamp->node().SetPosition({0, 3, 4.0f + i * 3});
    lamp->range = 2;
    lamps.push_back(lamp);
  }
  lamps[0]->SetEnabled(false);
  lamps[1]->node().SetPosition({0, 3, -20});  // behind, out of reach
  const Frustum view = Frustum::FromViewProjection(cam.ProjectionMatrix() * cam.ViewMatrix());
  LightSet set;
  // The last argument limits the local lights only; directional ones have no distance and are
  // listed apart. The moon is missing from them because it gives no light.
  set.Collect(registry(), view, cam.node().position(), 3);
  ASSERT_EQ(set.directional().size(), 1u);
  ASSERT_EQ(set.local().size(), 3u);
  EXPECT_NEAR(set.local()[0].position.z, 10, 1e-5f);
  EXPECT_NEAR(set.local()[1].position.z, 13, 1e-5f);
  EXPECT_NEAR(set.local()[2].position.z, 16, 1e-5f);
}

}  // namespace
