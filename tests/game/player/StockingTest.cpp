// Boxes in the hands: holding place fills the targeted slot and stops once it is full, taking
// units back packs them at their places in the box up to a package and never mixes products,
// a reward box is picked up only with a rewarded video ready, and throwing lands the box in the
// bin or on the floor.
#include <gtest/gtest.h>

#include "src/floor/BoxLoader.h"
#include "src/floor/TrashItem.h"
#include "src/hud/UIController.h"
#include "tests/game/player/PlayerFixture.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

// Carries boxes through the real gameplay scene and checks what ends up on the slot, in the box,
// in the hands or on the floor. A test drops a box, lets frames run so it lies still, picks it up,
// aims at a slot and then works a control, sometimes through the HUD's buttons and sometimes by
// calling the game manager's handlers directly. Placing and packing take time, so frames run
// before the units are counted. Refusals are read back from the HUD's recent messages.
class StockingTest : public grocer::testing::PlayerTest {
 protected:
  /// An open box of `product` in the hands, the view on `slot`.
  CardBox& HoldOpenBoxAt(const char* product, DisplayPack& slot) {
    CardBox* box = Box(product, {-6, 0, 12});
    Step(30);
    Carry(*box, {-6, 0, 10.6f}, true);
    AimAt(slot);
    return *box;
  }
  // The feet go 1.4 units out from the slot's front along its own facing and then down to floor
  // height, so a slot may be turned any way about the vertical. The assert matters because a hold
  // acts on the targeted slot, and a neighbour would be filled instead.
  void AimAt(DisplayPack& slot) {
    const engine::Vec3 front = FrontOf(slot);
    const engine::Vec3 feet = front + slot.node().TransformDirection({0, 0, 1.4f});
    Stand({feet.x, 0, feet.z}, front);
    ASSERT_EQ(player().targetDisplayPack.get(), &slot);
  }
  int Messages(const std::string& key) {
    int n = 0;
    for (const auto& m : hud().recentMessages) n += m.key == key ? 1 : 0;
    return n;
  }
};

TEST_F(StockingTest, HoldingPlaceFillsTheSlotAndStopsOnceItIsFull) {
  DisplayPack& small = *ShelfById(1).packs[1];  // two units per layer on this fixture
  CardBox& box = HoldOpenBoxAt("CannedBeans", small);
  ASSERT_TRUE(in.HoldDown("OnPlaceDown")) << "the place button";
  // Ninety frames are 1.5 s, about fifteen passes at one per 0.1 s, for a slot that takes two
  // units. Two on the slot and 24 - 2 = 22 in the box therefore show that the full slot ended the
  // hold.
  Step(90);
  EXPECT_EQ(small.listItems.size(), 2u);
  EXPECT_EQ(box.UnitCount(), 22);
  EXPECT_EQ(Messages("_displayFull"), 0) << "no pass after the slot filled";
  in.Lift();
  Step();
  EXPECT_EQ(player().unitsPlaced, 2);
  in.ClosePricePopupIfOpen();

  // The next slot takes the rest; the hold ends by itself when the box is empty.
  DisplayPack& big = *ShelfById(2).packs[0];
  AimAt(big);
  ASSERT_TRUE(in.HoldDown("OnPlaceDown"));
  // The 400 frames are a ceiling, not a wait: StepUntil returns as soon as the box is empty.
  ASSERT_TRUE(StepUntil([&] { return box.UnitCount() == 0; }, 400));
  in.Lift();
  EXPECT_EQ(big.listItems.size(), 22u);
  EXPECT_EQ(player().unitsPlaced, 24);
  EXPECT_FALSE(box.ItemData()) << "an emptied box holds no product";
  Step(30);
  for (const auto& r : big.listItems) EXPECT_TRUE(r->node().activeInHierarchy());
}

TEST_F(StockingTest, PlacingNeedsAnOpenBoxAndRefusalsRepeatWhileHeld) {
  DisplayPack& slot = *ShelfById(2).packs[0];
  CardBox& box = HoldOpenBoxAt("CannedBeans", slot);
  player().CloseBox();
  Step(60);
  // The handler is called directly because a closed box gets no place button to press.
  gm().OnPlaceDown();
  Step(30);
  gm().OnPlaceUp();
  EXPECT_TRUE(slot.listItems.empty()) << "units of a closed box stay in it";
  EXPECT_EQ(box.UnitCount(), 24);

  // A slot of another product refuses every pass while the button is held.
  DisplayPack& taken = *ShelfById(2).packs[2];
  Fill(taken, "TomatoSoup", 1);
  player().OpenBox();
  Step(60);
  AimAt(taken);
  gm().OnPlaceDown();
  // Half a second at one pass per 0.1 s gives about five refusals, and the bounds of 4 and 6 leave
  // one either way. The second half second, after the release, would bring the count to about ten
  // if the hold went on.
  Step(30);
  gm().OnPlaceUp();
  Step(30);
  EXPECT_EQ(taken.listItems.size(), 1u);
  const int refusals = Messages("_typeProduct");
  EXPECT_GE(refusals, 4) << "one refusal per pass, every 0.1 s";
  EXPECT_LE(refusals, 6) << "none after the release";
}

// Units only move between slot and box, so a row must balance: 22 in the box and 5 on the slot
// make 27, which end as 24 and 3.
struct RestoreCase {
  const char* name;
  const char* boxProduct;  // null: an empty box
  int boxUnits;
  bool open;
  int slotUnits;
  int wantSlot;
  int wantBox;
};

TEST_F(StockingTest, TakingBackPacksUnitsInPlaceUpToAPackage) {
  const RestoreCase cases[] = {
      {"into an empty box", nullptr, 0, true, 5, 0, 5},
      {"up to the package", "CannedBeans", 22, true, 5, 3, 24},
      {"other product", "TomatoSoup", 3, true, 5, 5, 3},
      {"closed box", nullptr, 0, false, 5, 5, 0},
  };
  const auto& beans = Product("CannedBeans");
  for (const RestoreCase& c : cases) {
    // The same slot serves all four cases, so what the last one left goes back to the pool first;
    // the second case leaves 3 units.
    DisplayPack& slot = *ShelfById(2).packs[0];
    while (slot.HaveProduct()) PoolingController::Instance()->RemoveProduct(slot.RemoveLastItem());
    Fill(slot, "CannedBeans", c.slotUnits);
    CardBox* box = Box(c.boxProduct ? c.boxProduct : "CannedBeans", {-6, 0, 12});
    if (!c.boxProduct) {
      while (box->UnitCount() > 0) {
        ProductItem* u = box->listItems.back().get();
        box->RemoveItem(u);
        PoolingController::Instance()->RemoveProduct(u);
      }
    }
    // Taking from the back keeps the remaining units at places 0 to boxUnits - 1, so the next one
    // packed belongs at index boxUnits.
    while (box->UnitCount() > c.boxUnits) {
      ProductItem* u = box->listItems.back().get();
      box->RemoveItem(u);
      PoolingController::Instance()->RemoveProduct(u);
    }
    Step(30);
    Carry(*box, {-6, 0, 10.6f}, c.open);
    AimAt(slot);
    gm().RestoreItemOnDown();
    Step(90);
    gm().RestoreItemOnUp();
    Step(30);
    EXPECT_EQ(static_cast<int>(slot.listItems.size()), c.wantSlot) << c.name;
    EXPECT_EQ(box->UnitCount(), c.wantBox) << c.name;
    if (c.wantBox > 0 && box->ItemData()) {
      const bool beansInBox = box->ItemData()->name == "CannedBeans";
      EXPECT_TRUE(beansInBox || c.wantSlot == c.slotUnits) << c.name << ": products are never mixed";
      if (beansInBox)
        for (int i = 0; i < box->UnitCount(); ++i) {
          const auto& unit = box->listItems[static_cast<size_t>(i)];
          // A unit's index in the list decides its place in the box, also for units that came from
          // the slot: in the second case those are 22 and 23. The position is local, so it means
          // this only under the parent checked next.
          EXPECT_NEAR(glm::distance(unit->node().localPosition(), CardBox::PackPosition(beans, i)), 0, 1e-3)
              << c.name << ": unit " << i;
          EXPECT_EQ(unit->node().parent(), box->productContainer.get()) << c.name;
        }
    }
    // The hands and the spot at (-6, 0, 12) must be free again before the next case drops its box
    // there.
    player().Throw();
    box->RemoveBox();
    Step();
  }
}

TEST_F(StockingTest, ARewardBoxIsPickedUpOnlyWithARewardedVideoReady) {
  CardBox* box = Box("CannedBeans", {-6, 0, 12}, true);
  Step(30);
  const engine::Vec3 feet(-6, 0, 10.6f);
  const engine::Vec3 look = box->node().position() + engine::Vec3(0, 0.2f, 0);
  Stand(feet, look);
  ASSERT_EQ(player().highlightObj.get(), &box->node());
  player().PickUp();
  Step(30);
  EXPECT_FALSE(player().targetCardbox);
  EXPECT_NE(box->node().parent(), gm().fakeHand.get());
  EXPECT_TRUE(box->isReward);

  // This flag is static and outlives a test, which is why the fixture sets it back to false before
  // and after each one.
  Tern_Library::NET::AdsManager::SetRewardedReadyForTesting(true);
  Stand(feet, look);
  ASSERT_TRUE(in.Press("OnPickUpClick"));
  Step(30);
  EXPECT_EQ(player().targetCardbox.get(), box);
  EXPECT_EQ(box->node().parent(), gm().fakeHand.get());
  EXPECT_FALSE(box->isReward) << "the video paid: an ordinary box now";
}

TEST_F(StockingTest, ThrownBoxesLandInTheBinOrOnTheFloor) {
  CardBox* box = Box("CannedBeans", {-6, 0, 12});
  Step(30);
  Carry(*box, {-6, 0, 10.6f}, false);
  Stand({-6, 0, 10.6f}, {-6, 0.3f, 13});
  player().Throw();
  EXPECT_FALSE(player().targetCardbox);
  EXPECT_EQ(box->node().parent(), gm().boxSpawnPosition.get());
  const float z = box->node().position().z;
  Step(60);
  EXPECT_GT(box->node().position().z, z + 0.3f) << "thrown forward";
  EXPECT_TRUE(box->node().activeInHierarchy());

  Carry(*box, {box->node().position().x, 0, box->node().position().z - 1.4f}, false);
  Stand({8.5f, 0, 12.3f}, {8.5f, 0.5f, 13.7f});
  ASSERT_TRUE(Shown(hud().btnThrowTrash));
  ASSERT_TRUE(in.ui().Press(*hud().btnThrowTrash));
  EXPECT_TRUE(StepUntil([&] { return !box->node().activeInHierarchy(); }, 60)) << "back in its pool";
  for (CardBox* b : gm().boxLoader->Boxes()) EXPECT_NE(b, box);
}

TEST_F(StockingTest, ABoxThrownDuringThePickUpStaysThrown) {
  CardBox* box = Box("CannedBeans", {-6, 0, 12});
  Step(30);
  Stand({-6, 0, 10.6f}, box->node().position() + engine::Vec3(0, box->GetSize().y * 0.5f, 0));
  // Carry cannot be used here: it waits until the box is in the hands, and the throw has to come
  // before that.
  player().PickUp();
  Step(6);  // 0.1 s of the 0.3 s pick-up
  player().Throw();
  const float z = box->node().position().z;
  Step(60);
  EXPECT_FALSE(box->isPicked) << "the end of the pick-up does not take it back into the hands";
  EXPECT_EQ(box->node().parent(), gm().boxSpawnPosition.get());
  EXPECT_GT(box->node().position().y, -0.05f) << "it lies on the floor, not half under it";
  EXPECT_GT(box->node().position().z, z + 0.3f) << "thrown forward";
}

TEST_F(StockingTest, ARewardBoxWhoseTimeRunsOutInTheHandsStaysThere) {
  // Picked up as an ordinary box, because a reward box is refused while no video is ready; the
  // reward state is put on afterwards.
  CardBox* box = Box("CannedBeans", {-6, 0, 12});
  Step(30);
  Carry(*box, {-6, 0, 10.6f}, false);
  // The player claimed it and the video is still playing when its last seconds run out.
  box->isReward = true;
  box->rewardTime = 2;
  box->ShowRewardBox();
  engine->StepSeconds(4);
  EXPECT_EQ(player().targetCardbox.get(), box);
  EXPECT_TRUE(box->node().activeInHierarchy());
  EXPECT_EQ(box->node().parent(), gm().fakeHand.get());
  // Put down unclaimed, it goes as an expired reward box does.
  player().Throw();
  // The 2 s ran out during the 4 s in the hands, so ten frames are enough; a countdown started
  // afresh would need 120.
  EXPECT_TRUE(StepUntil([&] { return !box->node().activeInHierarchy(); }, 10));
  for (CardBox* b : gm().boxLoader->Boxes()) EXPECT_NE(b, box);
}

}  // namespace
