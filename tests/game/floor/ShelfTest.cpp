// Display slots: the layout of units in rows and layers, the order of refusals, the label and
// the tag price; the store's sections, entry rule and trash.
#include <gtest/gtest.h>

#include "engine/assets/SceneBuilder.h"
#include "engine/ui/Label.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/StoreStatus.h"
#include "src/floor/TrashItem.h"
#include "src/hud/UIController.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

// Runs one display slot, and then the store around it, on a loaded gameplay scene. SetUp builds
// three products by hand that share prices, package size and layout, so that only the name or the
// display kind can make a slot treat them differently. The tests feed newly made units into a slot
// of a fresh shelf and read back positions, message keys, label texts and callback counts. Units
// are given the address of a fixture product, so the products are members that outlive the test
// body. The last test leaves slots aside and checks the store against the saved user and trash
// data.
class SlotTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
    snack.name = "TestSnack";
    snack.display = DISPLAY_POSITION::Shelf;
    snack.packagePrice = 12;
    snack.packageSize = 12;
    snack.marketPrice = 2.5f;
    // As the layout tests below bear out: 3 units to a row, starting at x -0.3 and z -0.1, 0.2
    // between units, 0.15 between rows, 6 per layer in a Shelf and 2 in a ShelfA, 0.18 between
    // layers.
    snack.inShelfPos = {3, 0, -0.3f, -0.1f, 0.2f, 0.15f, 6, 2, 0.18f};
    other = snack;
    other.name = "OtherSnack";
    milk = snack;
    milk.name = "TestMilk";
    milk.display = DISPLAY_POSITION::Fridge;
  }
  /// An empty slot of a fresh shelf of `templateName`.
  DisplayPack& Slot(const std::string& templateName) {
    engine::SceneNode* n = engine::SceneBuilder::Instantiate(*engine, scene(), templateName);
    return *n->GetComponent<Shelf>()->packs[0];
  }
  ProductItem* Unit(const ProductSOData& p) {
    auto* u = NewNode("Unit")->AddComponent<ProductItem>();
    u->Init(&p);
    return u;
  }
  std::string LastMessage() {
    // Old messages are not cleared here, so a refusal that posts nothing would still show the
    // previous key. Successive checks therefore expect different keys.
    auto& m = MainUI::UIController::Instance()->recentMessages;
    return m.empty() ? "" : m.back().key;
  }
  ProductSOData snack, other, milk;
};

TEST_F(SlotTest, LaysUnitsOutInRowsAndLayersAndRefusesInOrder) {
  DisplayPack& slot = Slot("Shelf");
  int fullCalls = 0;
  auto full = [&] { ++fullCalls; };

  EXPECT_FALSE(slot.AddProductItem(Unit(milk), false, full));
  EXPECT_EQ(LastMessage(), "_useFridgeForIt");
  EXPECT_FALSE(slot.HaveProduct());

  for (int i = 0; i < 12; ++i) ASSERT_TRUE(slot.AddProductItem(Unit(snack), false, full)) << i;
  EXPECT_EQ(slot.MAX_ITEM, 6);
  EXPECT_EQ(fullCalls, 1) << "the 12th unit fills the slot";
  // Unit 4 is column 1 of row 1: x = -0.3 + 0.2 = -0.1 and z = -0.1 + 0.15 = 0.05. Unit 10 has the
  // same x and z, one layer up at y 0.18.
  const engine::Vec3 expected[] = {{-0.3f, 0, -0.1f}, {-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f},
                                   {-0.3f, 0, 0.05f}, {-0.1f, 0, 0.05f}, {0.1f, 0, 0.05f}};
  for (int i = 0; i < 12; ++i) {
    engine::Vec3 want = expected[i % 6];
    want.y = i < 6 ? 0 : 0.18f;
    const engine::Vec3 got = slot.listItems[static_cast<size_t>(i)]->node().localPosition();
    EXPECT_NEAR(glm::distance(got, want), 0, 1e-5) << "unit " << i;
  }

  // The callback runs for the unit that fills the slot and again for a unit refused because it is
  // full, hence 2.
  EXPECT_FALSE(slot.AddProductItem(Unit(other), false, full));
  EXPECT_EQ(LastMessage(), "_displayFull") << "a full slot reports full even for another product";
  EXPECT_EQ(fullCalls, 2);
  EXPECT_FALSE(slot.AddProductItem(Unit(milk), false, full));
  EXPECT_EQ(LastMessage(), "_useFridgeForIt") << "the kind is checked before anything else";
  EXPECT_EQ(slot.listItems.size(), 12u);

  // With one unit gone there is room again, so the full check no longer hides the refusal of a
  // different product.
  slot.BuyAProduct();
  EXPECT_FALSE(slot.AddProductItem(Unit(other), false, full));
  EXPECT_EQ(LastMessage(), "_typeProduct");
}

TEST_F(SlotTest, FixtureKindDecidesTheLayerSize) {
  DisplayPack& rack = Slot("ShelfA");
  ASSERT_TRUE(rack.AddProductItem(Unit(snack), false, {}));
  EXPECT_EQ(rack.MAX_ITEM, 2) << "a ShelfA slot holds 2 per layer";
  DisplayPack& shelf = Slot("Shelf");
  ASSERT_TRUE(shelf.AddProductItem(Unit(snack), false, {}));
  EXPECT_EQ(shelf.MAX_ITEM, 6);
}

TEST_F(SlotTest, LabelFollowsCountsAndTheProductsTagPrice) {
  DisplayPack& slot = Slot("Shelf");
  // The unit cost is the package price over the package size: 12 / 12 = 1.
  snack.SetTagPrice(-1);
  ASSERT_TRUE(slot.AddProductItem(Unit(snack), false, {}));
  EXPECT_FLOAT_EQ(snack.GetTagPrice(), 1) << "a negative tag price goes back to the unit cost";
  // Four more make five units, so one purchase leaves the "4" expected on the label.
  for (int i = 0; i < 4; ++i) slot.AddProductItem(Unit(snack), false, {});
  DisplayPriceControl& label = *slot.displayPrice;
  EXPECT_EQ(label.priceText->text, "$1.00");
  slot.SetTagPrice(1.5f);
  ProductItem* bought = slot.BuyAProduct();
  ASSERT_TRUE(bought);
  EXPECT_FLOAT_EQ(bought->price, 1.5f);
  EXPECT_EQ(label.quantityText->text, "4");
  EXPECT_EQ(label.priceText->text, "$1.50");
  while (slot.BuyAProduct()) {
  }
  EXPECT_FALSE(label.node().activeSelf()) << "an empty slot hides its label";
  EXPECT_EQ(slot.BuyAProduct(), nullptr);
  // The price changes while the slot is empty and its label hidden; the next unit added must bring
  // the label back with the new price.
  snack.SetTagPrice(2.25f);
  ASSERT_TRUE(slot.AddProductItem(Unit(snack), false, {}));
  EXPECT_TRUE(label.node().activeSelf());
  EXPECT_EQ(label.priceText->text, "$2.25");

  // A confirmed price reaches every slot of that product.
  Step();
  // The event names the product and not the slot, so the label can only change if the slot itself
  // listens.
  gm()._OnChangeTagPrice.Invoke(&snack, 3.0f);
  EXPECT_EQ(label.priceText->text, "$3.00");
}

TEST_F(SlotTest, SectionsEntryAndTrash) {
  MyStore& store = *gm().store;
  const ItemDataList& catalogue = *ItemDataList::Instance();
  UserData& user = PlayerDataPref::userData();
  auto blockersShown = [&] {
    int n = 0;
    for (const auto& b : store.licenseStore) n += b->activeSelf() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(store.licenseStore.size(), 6u);
  EXPECT_EQ(blockersShown(), 6) << "one section owned: nothing opened";
  // The first section was owned from the start and has no blocker. The two new ones remove
  // blockers 0 and 1, which leaves 6 - 2 = 4.
  user.storeSection = {catalogue.listSection[0], catalogue.listSection[1], catalogue.listSection[2]};
  store.ExpandStore();
  EXPECT_EQ(blockersShown(), 4);
  EXPECT_FALSE(store.licenseStore[0]->activeSelf());
  EXPECT_FALSE(store.licenseStore[1]->activeSelf());

  // ChangeStatus toggles: this call opens the store and the second one closes it. In between, hour
  // 23 itself is already too late to enter.
  gm().storeStatus->ChangeStatus();
  gm().dayNightCycle->SetHour(23);
  EXPECT_FALSE(store.CanCustomerEnter());
  gm().dayNightCycle->SetHour(22.99f);
  EXPECT_TRUE(store.CanCustomerEnter());
  gm().storeStatus->ChangeStatus();
  EXPECT_FALSE(store.CanCustomerEnter()) << "closed";

  // Level 3 is the first at which trash appears; below it neither the scene list nor the saved
  // list may grow.
  user.storeLevel = 2;
  store.SpawnTrash({1, 0, 5});
  EXPECT_TRUE(store.trashes.empty());
  EXPECT_TRUE(PlayerDataPref::trashDataList().trashDatas.empty());
  user.storeLevel = 3;
  store.SpawnTrash({1, 0, 5});
  ASSERT_EQ(store.trashes.size(), 1u);
  ASSERT_EQ(PlayerDataPref::trashDataList().trashDatas.size(), 1u);
  // This refers into the saved list, so it must be read before CleanStore empties that list.
  const TrashData& record = *PlayerDataPref::trashDataList().trashDatas[0];
  EXPECT_EQ(record.id, store.trashes[0]->id);
  EXPECT_GE(record.eulerAngles.y, 0);
  EXPECT_LT(record.eulerAngles.y, 360);
  gm().CleanStore();
  EXPECT_TRUE(store.trashes.empty());
  EXPECT_TRUE(PlayerDataPref::trashDataList().trashDatas.empty());
}

}  // namespace
