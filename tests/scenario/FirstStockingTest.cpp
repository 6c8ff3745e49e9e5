// The first stocking of the store, played only through input on the real gameplay scene: a box
// of canned beans is delivered to the sidewalk (dropped by the pool as a delivery does); the
// player walks out to it with the movement stick, looks at it with finger drags, presses pick
// up and open, walks back in, looks at an empty slot of the small shelf and holds place until
// the slot is full, moves on to a slot of the big shelf and holds place until the box is empty,
// and throws the empty box into the recycling bin.
#include <gtest/gtest.h>

#include "src/core/ItemDataList.h"
#include "src/core/ProductSOData.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/Shelf.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/PlayerInput.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

class FirstStockingTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  Shelf& ShelfById(int id) {
    for (Shelf* s : MyStore::Current()->Shelves())
      if (s->id == id) return *s;
    ADD_FAILURE() << "no shelf " << id;
    return *MyStore::Current()->Shelves().front();
  }
  /// Looks at `point` and lets the probe settle.
  bool LookAt(const engine::Vec3& point, engine::SceneNode* expected) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      in.LookAt(point);
      Step();
      if (gm().player->highlightObj.get() == expected) return true;
    }
    return false;
  }
  static engine::Vec3 FrontOf(const DisplayPack& slot) { return slot.node().TransformPoint({0, 0.2f, 0.34f}); }
  bool Shown(const engine::Ref<engine::SceneNode>& w) { return MainUI::UIController::Shown(w); }

  grocer::testing::PlayerInput in{*engine};
};

TEST_F(FirstStockingTest, ABoxFromTheSidewalkStocksTwoSlotsAndEndsInTheBin) {
  auto& hud = *MainUI::UIController::Instance();
  auto& player = *gm().player;
  const ProductSOData& beans = *ItemDataList::Instance()->GetItemDataByName("CannedBeans");

  // The delivery drops a box at its spot on the sidewalk.
  const engine::Vec3 drop = DeliveryManager::instance()->spawnPosition->position();
  CardBox* box = PoolingController::Instance()->SpawnCardBox(beans.boxTemplate, drop, engine::Quat(1, 0, 0, 0),
                                                             gm().boxSpawnPosition.get());
  ASSERT_TRUE(box);
  box->Init(&beans, false, 0);
  ASSERT_TRUE(StepUntil([&] { return box->node().position().y < 0.05f; }, 240)) << "the box lands";

  // Out through the door to the box.
  ASSERT_TRUE(in.WalkTo({0, 0, 1}, 0.4f));
  ASSERT_TRUE(in.WalkTo({0, 0, -1}, 0.4f));
  ASSERT_TRUE(in.WalkTo({drop.x, 0, drop.z + 1.2f}, 0.3f));
  const engine::Vec3 boxCentre = box->node().position() + engine::Vec3(0, box->GetSize().y * 0.5f, 0);
  ASSERT_TRUE(LookAt(boxCentre, &box->node())) << "the view centre finds the box";
  ASSERT_TRUE(Shown(hud.btnPickUp));
  ASSERT_TRUE(in.Press("OnPickUpClick"));
  ASSERT_TRUE(StepUntil([&] { return box->isPicked; }, 60));
  EXPECT_EQ(player.targetCardbox.get(), box);
  EXPECT_FALSE(Shown(hud.btnPickUp)) << "no pick-up while carrying";
  ASSERT_TRUE(Shown(hud.btnOpen));
  ASSERT_TRUE(in.Press("OnOpenClick"));
  Step(40);
  EXPECT_TRUE(box->isOpen);
  EXPECT_TRUE(Shown(hud.btnClose));

  // Back in, to the small shelf: its slots hold two units each.
  DisplayPack& small = *ShelfById(1).packs[1];
  ASSERT_TRUE(in.WalkTo({0, 0, -1}, 0.4f));
  ASSERT_TRUE(in.WalkTo({0, 0, 1.5f}, 0.4f));
  const engine::Vec3 smallFront = FrontOf(small);
  ASSERT_TRUE(in.WalkTo({smallFront.x + 0.5f, 0, smallFront.z - 1.4f}, 0.3f));
  ASSERT_TRUE(LookAt(smallFront, &small.node()));
  ASSERT_EQ(player.targetDisplayPack.get(), &small);
  ASSERT_TRUE(small.cube->activeSelf()) << "the empty slot shows where the units go";
  ASSERT_TRUE(Shown(hud.btnPlace));
  ASSERT_TRUE(in.HoldDown("OnPlaceDown"));
  ASSERT_TRUE(StepUntil([&] { return small.listItems.size() == 2; }, 120)) << "the slot fills";
  Step(30);
  in.Lift();
  Step();
  EXPECT_EQ(small.listItems.size(), 2u) << "holding on adds nothing to a full slot";
  EXPECT_EQ(box->UnitCount(), 22);
  for (const auto& m : hud.recentMessages) EXPECT_NE(m.key, "_displayFull");
  in.ClosePricePopupIfOpen();

  // The big shelf takes the rest.
  DisplayPack& big = *ShelfById(2).packs[1];
  const engine::Vec3 bigFront = FrontOf(big);
  ASSERT_TRUE(in.WalkTo({bigFront.x - 0.5f, 0, bigFront.z - 1.4f}, 0.3f));
  ASSERT_TRUE(LookAt(bigFront, &big.node()));
  ASSERT_TRUE(in.HoldDown("OnPlaceDown"));
  ASSERT_TRUE(StepUntil([&] { return box->UnitCount() == 0; }, 600)) << "the box empties";
  in.Lift();
  Step(30);
  EXPECT_EQ(big.listItems.size(), 22u);
  EXPECT_EQ(player.unitsPlaced, 24);
  EXPECT_FALSE(Shown(hud.btnPlace)) << "nothing left to place";

  // Round the shelves to the bin, and in with the empty box.
  ASSERT_TRUE(in.WalkTo({7.2f, 0, 9}, 0.4f));
  ASSERT_TRUE(in.WalkTo({8.5f, 0, 12.4f}, 0.3f));
  engine::SceneNode* bin = scene().Find("Store/RecycleBin");
  ASSERT_TRUE(LookAt(bin->position() + engine::Vec3(0, 0.1f, -0.3f), bin));
  ASSERT_TRUE(Shown(hud.btnThrowTrash));
  ASSERT_TRUE(in.ui().Press(*hud.btnThrowTrash));
  EXPECT_FALSE(player.targetCardbox);
  ASSERT_TRUE(StepUntil([&] { return !box->node().activeInHierarchy(); }, 60)) << "the box goes back to its pool";
  EXPECT_TRUE(gm().boxLoader->Boxes().empty());
  EXPECT_FALSE(Shown(hud.btnThrowTrash));
  EXPECT_EQ(ShelfById(1).UnitCount() + ShelfById(2).UnitCount(), 24);
}

}  // namespace
