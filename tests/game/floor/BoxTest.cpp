// Card boxes and pools: packing positions, putting units back, the reward countdown and the
// on-screen marker of its label, clearing empty boxes, and pools handing back the oldest returned
// object, reset.
#include <gtest/gtest.h>

#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Label.h"
#include "src/core/ItemDataList.h"
#include "src/core/ProductSOData.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/BoxReward.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/indicators/DirectionIndicator.h"
#include "src/indicators/DirectionIndicatorRegistry.h"
#include "src/player/Player.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

class BoxTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  PoolingController& pool() { return *PoolingController::Instance(); }
  BoxLoader& loader() { return *gm().boxLoader; }
  const ProductSOData& Product(const char* name) { return *ItemDataList::Instance()->GetItemDataByName(name); }
  // Takes a box from the pool and fills it as an ordinary box, with no reward and no countdown.
  // Null content gives an empty box. The result is null when the pool has no template of that
  // name, so callers that depend on the box assert it.
  CardBox* Box(const char* boxName, const ProductSOData* content, engine::Vec3 at = {2, 0.5f, 3}) {
    CardBox* box = pool().SpawnCardBox(boxName, at, engine::Quat(1, 0, 0, 0), gm().boxSpawnPosition.get());
    if (box) box->Init(content, false, 0);
    return box;
  }
};

TEST_F(BoxTest, PacksUnitsInRowsAndLayers) {
  ProductSOData p;
  // Steps of 0.1 in x and 0.12 in z, four by four places to a layer, starting at x -0.2 and z
  // -0.3, with layers 0.15 apart. Unit 5 is one step along each way: x -0.2 + 0.1 = -0.1, z -0.3 +
  // 0.12 = -0.18. Unit 16 is the first of the second layer, so it is back at the start with y
  // 0.15.
  p.inBoxPos = {0.1f, 0.12f, 4, 4, -0.2f, -0.3f, 0.15f};
  const std::pair<int, engine::Vec3> cases[] = {{0, {-0.2f, 0, -0.3f}},      {3, {-0.2f, 0, 0.06f}},
                                                {5, {-0.1f, 0, -0.18f}},     {15, {0.1f, 0, 0.06f}},
                                                {16, {-0.2f, 0.15f, -0.3f}}, {19, {-0.2f, 0.15f, 0.06f}}};
  for (const auto& [i, want] : cases)
    EXPECT_NEAR(glm::distance(CardBox::PackPosition(p, i), want), 0, 1e-5) << "unit " << i;

  CardBox* box = Box("Box20x20x10", &Product("BottledWater"));
  ASSERT_TRUE(box);
  ASSERT_EQ(box->UnitCount(), 24);
  for (int i = 0; i < 24; ++i) {
    ProductItem* u = box->listItems[static_cast<size_t>(i)].get();
    EXPECT_EQ(u->node().parent(), box->productContainer.get());
    EXPECT_NEAR(glm::distance(u->node().localPosition(), CardBox::PackPosition(Product("BottledWater"), i)), 0, 1e-5);
    EXPECT_FALSE(u->node().activeSelf()) << "a closed box hides its units";
  }
  EXPECT_EQ(box->GetPosItem(0, box->listItems[0].get()), engine::Vec3(0));
  while (box->UnitCount() > 4) box->RemoveItem(box->listItems.back().get());
  ProductItem* back = box->listItems.back().get();
  // The loop above stopped at 4 units, so taking this one out leaves 3 and putting it back must
  // give it index 3 again.
  box->RemoveItem(back);
  box->AddItem(back);
  // The unit gets a second to reach its place, and the position is then compared a little more
  // loosely than for units packed at the start.
  Step(60);
  EXPECT_NEAR(glm::distance(back->node().localPosition(), CardBox::PackPosition(Product("BottledWater"), 3)), 0, 1e-4)
      << "a unit put back into a box of 3 lands on place 3, counted from 0";
}

TEST_F(BoxTest, LidClipsShowAndHideTheUnits) {
  CardBox* box = Box("Box15x15x15", &Product("WholeMilk"));
  box->Open();
  // The units are checked a second after the call, once the lid has had time to move. Opening also
  // ends the box's new state, which the test expects along with the visible units.
  Step(60);
  EXPECT_TRUE(box->listItems[0]->node().activeSelf());
  EXPECT_FALSE(box->isNewBox);
  box->Close();
  Step(60);
  EXPECT_FALSE(box->listItems[0]->node().activeSelf());
}

TEST_F(BoxTest, PoolsHandBackTheOldestReturnedObjectReset) {
  CardBox* a = Box("Box15x15x15", &Product("WholeMilk"));
  CardBox* b = Box("Box15x15x15", &Product("WholeMilk"));
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(a->node().name(), "Box15x15x15(Clone)");
  // Surrounding spaces and the clone suffix are both stripped, so an instance's node name leads
  // back to the template name its pool is kept under.
  EXPECT_EQ(PoolingController::KeyOf(" Box15x15x15(Clone) "), "Box15x15x15");
  EXPECT_EQ(loader().Boxes().size(), 2u);
  // Opened before it is returned, so that the closed state checked later can only come from the
  // pool's reset.
  a->Open();
  // The order of the two returns matters: a goes back first and must therefore be the first one
  // handed out again.
  a->RemoveBox();
  b->RemoveBox();
  EXPECT_TRUE(loader().Boxes().empty());
  EXPECT_FALSE(a->node().activeSelf());
  EXPECT_EQ(a->UnitCount(), 0) << "units go back to their pool with the box";
  // The units of both boxes wait together under one key, and the spawn at the end of the test
  // takes one of them, leaving 23.
  EXPECT_EQ(pool().productPool.waitingCount("Unit_WholeMilk"), 24u);

  // Spawned without Init, so the checks below see the box just as the pool hands it out.
  CardBox* first = pool().SpawnCardBox("Box15x15x15", {1, 1, 1}, engine::Quat(1, 0, 0, 0), nullptr);
  CardBox* second = pool().SpawnCardBox("Box15x15x15", {2, 1, 1}, engine::Quat(1, 0, 0, 0), nullptr);
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_TRUE(first->node().activeSelf());
  EXPECT_EQ(first->node().position(), engine::Vec3(1, 1, 1));
  EXPECT_FALSE(first->isOpen);
  EXPECT_TRUE(first->col->enabled());
  EXPECT_TRUE(first->rb->useGravity());
  EXPECT_FALSE(first->rb->isKinematic());
  EXPECT_EQ(pool().SpawnCardBox("NoSuchBox", {0, 0, 0}, engine::Quat(1, 0, 0, 0), nullptr), nullptr);

  ProductItem* u1 = pool().SpawnProduct(nullptr, &Product("WholeMilk"));
  EXPECT_EQ(pool().productPool.waitingCount("Unit_WholeMilk"), 23u) << "units are reused too";
  EXPECT_FALSE(u1->col->enabled());
}

TEST_F(BoxTest, CleaningClearsEmptyAndFurnitureBoxesButNotTheOneInHand) {
  CardBox* empty = Box("Box15x15x15", nullptr);
  CardBox* furniture = Box("Box40x26x26", ItemDataList::Instance()->GetItemDataByName("Rack"));
  CardBox* held = Box("Box8x8x8", nullptr);
  CardBox* full = Box("Box15x15x15", &Product("WholeMilk"));
  EXPECT_EQ(furniture->itemType, ItemType::Furniture);
  // This is what marks the box as being in the player's hand; nothing else sets it apart from the
  // other empty one.
  gm().player->targetCardbox = held;
  // The empty, the furniture and the held box all count here. Sparing the held one is therefore up
  // to CleanStore, and a caller of GetEmptyBox has to make that exception itself.
  EXPECT_EQ(loader().GetEmptyBox().size(), 3u);
  gm().CleanStore();
  const auto left = loader().Boxes();
  // Compared as a whole list, so the boxes that stay must also keep the order in which they were
  // spawned.
  EXPECT_EQ(left, (std::vector<CardBox*>{held, full}));
  EXPECT_FALSE(empty->node().activeSelf());
}

TEST_F(BoxTest, RewardBoxCountsDownInRealTimeAndLeaves) {
  CardBox* box = pool().SpawnCardBox("Box15x15x15", {0, 0.5f, -2}, engine::Quat(1, 0, 0, 0), nullptr);
  box->Init(&Product("WholeMilk"), true, 90);
  auto* delivery = DeliveryManager::instance();
  EXPECT_TRUE(delivery->haveRewardBox);
  EXPECT_EQ(box->boxReward->textTime->text, "01:30");
  // With game time stopped, the countdown can only finish if it runs on unscaled time. The limit
  // of 95 s of frames lies beyond the 90 s it needs.
  engine->time().SetTimeScale(0);
  engine->StepUntil([&] { return !box->node().activeSelf(); }, 60 * 95);
  EXPECT_FALSE(box->node().activeSelf());
  EXPECT_GE(engine->time().unscaledTime(), 90);
  EXPECT_LT(engine->time().unscaledTime(), 92);
  EXPECT_FALSE(delivery->haveRewardBox);
  EXPECT_TRUE(loader().Boxes().empty());
}

TEST_F(BoxTest, RewardBoxLabelIsMarkedAtTheScreenEdgeWhileOutOfView) {
  using Indicators::DirectionIndicatorRegistry;
  using Indicators::IndicatorKind;
  engine::SceneNode& eye = engine::Camera::Main()->node();
  // The camera's direction without its height. Once floorAt has normalised it, distances are
  // measured along the floor however far the camera tilts.
  const engine::Vec3 ahead(eye.forward().x, 0, eye.forward().z);
  const auto floorAt = [&](float metres) {
    const engine::Vec3 p = eye.position() + glm::normalize(ahead) * metres;
    return engine::Vec3(p.x, 0.3f, p.z);
  };
  // A negative distance is behind the camera: this box stands 4 m back, out of view.
  CardBox* box = pool().SpawnCardBox("Box15x15x15", floorAt(-4), engine::Quat(1, 0, 0, 0), nullptr);
  box->Init(&Product("WholeMilk"), true, 90);
  Step(2);
  auto& registry = *DirectionIndicatorRegistry::Instance();
  engine::SceneNode* label = &box->boxReward->node();
  auto* marker = registry.Find(label, IndicatorKind::HideWaypoint2);
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->pointing) << "behind the player";
  EXPECT_TRUE(marker->node().child(0)->activeSelf());
  // Starting the countdown a second time must reuse the marker the label already has, so the count
  // below stays at 1.
  box->boxReward->StartCountDown();
  EXPECT_EQ(std::count_if(registry.markers().begin(), registry.markers().end(),
                          [&](const auto& m) { return m && m->target.get() == label; }),
            1)
      << "one marker per label";

  box->node().SetPosition(floorAt(3));
  Step(2);
  EXPECT_FALSE(marker->pointing) << "in view";
  EXPECT_FALSE(marker->node().child(0)->activeSelf());

  // Moved out of view again first. Otherwise the marker would already be off, and the last check
  // would pass without the change to an ordinary box having any effect.
  box->node().SetPosition(floorAt(-4));
  Step(2);
  ASSERT_TRUE(marker->pointing);
  box->ChangeToNormalBox();
  Step(2);
  EXPECT_FALSE(marker->pointing) << "an ordinary box is not marked";
}

}  // namespace

// A box is printed with what it holds: its side panels show the packed product's label, the
// next product's label once the pool hands the box out again, and nothing while it is empty.
TEST_F(BoxTest, SidesShowThePackedProductsLabel) {
  // Returns the material of the first model part that has a texture. A unit with no model, or with
  // no textured part, gives an empty material, which the caller asserts against so that two blanks
  // never pass as equal.
  const auto labelOf = [](const ProductItem& unit) {
    const auto* model = unit.GetComponent<engine::MeshRenderer>();
    for (size_t i = 0; model && i < model->partCount(); ++i)
      if (!model->part(i).material.texture.empty()) return model->part(i).material;
    return engine::Material{};
  };
  // Both products use the same box template and the first box is returned at the end of its pass,
  // so the second pass shows whether a reused box still carries the old label.
  for (const char* product : {"TomatoSoup", "CornFlakes"}) {
    SCOPED_TRACE(product);
    CardBox* box = Box("Box15x15x15", &Product(product));
    ASSERT_TRUE(box && box->sideLabel);
    Step();
    const engine::Material label = labelOf(*box->listItems.front());
    ASSERT_FALSE(label.texture.empty()) << "the unit has a label";
    engine::MeshRenderer& panels = *box->sideLabel;
    EXPECT_TRUE(panels.node().activeInHierarchy());
    for (size_t i = 0; i < panels.partCount(); ++i) {
      EXPECT_EQ(panels.part(i).material.texture, label.texture);
      // The texture alone is not enough: two labels cut from one texture would differ only in this
      // rectangle.
      EXPECT_EQ(panels.part(i).material.uvRect, label.uvRect);
    }
    while (box->UnitCount() > 0) box->RemoveItem(box->listItems.back().get());
    Step();
    EXPECT_FALSE(panels.node().activeSelf()) << "an empty box is plain";
    box->RemoveBox();
    Step();
  }
}
