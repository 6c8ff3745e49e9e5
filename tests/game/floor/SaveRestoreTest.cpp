// A store saved at quit comes back identical after a restart on the same SQLite data folder, and
// broken saved records are skipped or emptied while every other record loads.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/prefs/PrefStore.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/floor/TrashItem.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

class SaveRestoreTest : public grocer::testing::GameplayTest {
 protected:
  const ProductSOData* Product(const char* name) { return ItemDataList::Instance()->GetItemDataByName(name); }
  // Puts units on a slot one at a time, each spawned from the pool under the slot's node, so the
  // pool and the catalogue must be up before it is called.
  void Fill(DisplayPack& slot, const char* product, int count) {
    for (int i = 0; i < count; ++i)
      slot.AddProductItem(PoolingController::Instance()->SpawnProduct(&slot.node(), Product(product)), false, {});
  }
  /// Everything a player would notice about the store, as text.
  std::string Describe() {
    std::ostringstream out;
    // Four significant digits keep tiny differences in restored floats out of the comparison:
    // 12.3456 is written as 12.35.
    out.precision(4);
    for (Shelf* shelf : gm().store->Shelves()) {
      const engine::Vec3 p = shelf->node().position();
      const engine::Vec3 fwd = shelf->node().forward();
      out << "shelf " << shelf->id << " kind " << static_cast<int>(shelf->place) << " at " << p.x << "," << p.y << ","
          << p.z << " facing " << fwd.x << "," << fwd.z << "\n";
      for (const auto& slot : shelf->packs)
        out << "  " << (slot->HaveProduct() ? slot->itemData->name : "-") << " x" << slot->listItems.size() << " $"
            << (slot->HaveProduct() ? slot->displayPrice->tagPrice : 0) << "\n";
    }
    for (CardBox* box : gm().boxLoader->Boxes()) {
      const engine::Vec3 p = box->node().position();
      // Only x and z are written, so a box resting at a slightly different height after the
      // restart still compares equal.
      out << "box " << box->BoxName << " " << (box->ItemData() ? box->ItemData()->name : "-") << " x"
          << box->UnitCount() << " open " << box->isOpen << " new " << box->isNewBox << " at " << p.x << "," << p.z
          << "\n";
    }
    // Both the trash in the scene and its saved records are counted, so one without the other
    // shows up as a difference.
    out << "trash " << gm().store->trashes.size() << " records " << PlayerDataPref::trashDataList().trashDatas.size()
        << "\n";
    const UserData& u = PlayerDataPref::userData();
    out << "money " << u.money << " energy " << u.energy << " level " << u.storeLevel << " day "
        << PlayerDataPref::endDayData().passDay << " hour " << gm().dayNightCycle->hour() << "\n";
    return out.str();
  }
  // The engine goes before its data folder does.
  void TearDown() override { engine.reset(); }
  // Shared by all the engines a test starts, which is what makes a restart find the earlier data.
  // As a member of the derived class it would be destroyed before the base's engine, hence the
  // reset in TearDown.
  grocer::testing::TempDir dir;
};

TEST_F(SaveRestoreTest, SavedStoreComesBackIdentical) {
  StartOn(dir.path());
  auto shelves = gm().store->Shelves();
  ASSERT_EQ(shelves.size(), 2u);
  Fill(*shelves[1]->packs[0], "BottledWater", 30);
  Fill(*shelves[1]->packs[2], "CannedBeans", 5);
  shelves[1]->packs[2]->SetTagPrice(1.25f);
  Fill(*shelves[0]->packs[1], "Popcorn", 2);
  // Moved and turned, so a restart that only set up the starting layout would not match.
  shelves[0]->node().SetPosition({-3, 0, 12});
  shelves[0]->node().SetEulerAngles({0, 90, 0});
  auto* pool = PoolingController::Instance();
  CardBox* box = pool->SpawnCardBox("Box15x15x15", {1, 0, -2}, engine::Quat(1, 0, 0, 0), gm().boxSpawnPosition.get());
  box->Init(Product("WholeMilk"), false, 0);
  box->Open();
  // Leaves the box one unit short, so refilling it to a full package on load would be noticed.
  box->RemoveItem(box->listItems.back().get());
  pool->SpawnCardBox("Box40x26x26", {-1, 0, -2}, engine::Quat(1, 0, 0, 0), gm().boxSpawnPosition.get())
      ->Init(Product("Rack"), false, 0);
  PlayerDataPref::userData().storeLevel = 3;
  gm().store->SpawnTrash({2, 0, 6});
  gm().store->SpawnTrash({3, 0, 7});
  PlayerDataPref::userData().AddCash(12.5f);
  gm().dayNightCycle->SetHour(13.25f);
  Step(120);  // boxes settle on the sidewalk
  // Taken after the boxes have come to rest and just before quitting, so that it describes the
  // state the quit saves.
  const std::string before = Describe();
  QuitEngine();

  StartOn(dir.path());
  EXPECT_EQ(Describe(), before);
  EXPECT_FALSE(gm().dayNightCycle->canUpdateTime) << "a restart mid-day stands still until the store opens";
  EXPECT_EQ(PlayerDataPref::ShelfCount(), 2);
}

TEST_F(SaveRestoreTest, BrokenRecordsAreSkippedAndTheRestLoads) {
  {
    engine::EngineOptions options = grocer::testing::TestEngineOptions();
    options.dataDir = dir.path();
    // A bare engine on the test's folder, used only to write the records. It ends with this block,
    // before StartOn opens the same folder.
    engine::Engine seed(options);
    auto& prefs = seed.prefs();
    // Shelf 1 pairs an unknown name with 4 units, a real product with -3 and an empty name with 2.
    // Shelf 2 asks for 100000 units in one slot and for milk in the next. Shelf 3 has a kind of
    // 99.
    prefs.SetString("ShelfData", R"({"list": [
      {"id": 1, "itemName": ["Nope", "Popcorn", ""], "itemNumber": [4, -3, 2], "tagPrice": [1, 1, 0],
       "position": {"x": 2, "y": 0, "z": 10.5}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 6},
      {"id": 2, "itemName": ["BottledWater", "WholeMilk", "", ""], "itemNumber": [100000, 3, 0, 0],
       "tagPrice": [0.9, 2, 0, 0], "position": {"x": 5, "y": 0, "z": 10.5}, "eulerAngles": {"x": 0, "y": 180, "z": 0},
       "place": 0},
      {"id": 3, "itemName": [], "itemNumber": [], "tagPrice": [], "place": 99}]})");
    // One fault to a record: no such template, no such product, a negative count. The last record
    // is sound and must load in spite of the three before it.
    prefs.SetString("SaveCardBoard", R"({"listData": [
      {"BoxName": "NoSuchBox", "itemName": "WholeMilk", "itemNumber": 3, "position": {"x": 0, "y": 0.5, "z": -2}},
      {"BoxName": "Box15x15x15", "itemName": "Ghost", "itemNumber": 3, "position": {"x": 1, "y": 0.5, "z": -2}},
      {"BoxName": "Box15x15x15", "itemName": "WholeMilk", "itemNumber": -5, "position": {"x": 2, "y": 0.5, "z": -2}},
      {"BoxName": "Box15x15x15", "itemName": "WholeMilk", "itemNumber": 4, "position": {"x": 3, "y": 0.5, "z": -2}}]})");
    prefs.SetString("TrashData", R"({"trashDatas": [{"id": 42}, {"id": 1, "position": {"x": 1, "y": 0, "z": 5}}]})");
    prefs.SetString("userData", "{not json");
    prefs.Flush();
  }
  // Opened before the start, since the messages checked at the end are logged while the records
  // load.
  grocer::testing::LogCapture log;
  StartOn(dir.path());
  const auto shelves = gm().store->Shelves();
  ASSERT_EQ(shelves.size(), 2u) << "a shelf of an unknown kind is not rebuilt";
  EXPECT_FALSE(shelves[0]->packs[0]->HaveProduct()) << "unknown product: left empty";
  EXPECT_FALSE(shelves[0]->packs[1]->HaveProduct()) << "negative count: no units";
  // The 100000 units asked for are cut down to what the slot can hold.
  EXPECT_EQ(static_cast<int>(shelves[1]->packs[0]->listItems.size()), shelves[1]->packs[0]->Capacity());
  EXPECT_FALSE(shelves[1]->packs[1]->HaveProduct()) << "a fridge product never stands on a shelf";
  const auto boxes = gm().boxLoader->Boxes();
  ASSERT_EQ(boxes.size(), 3u) << "the box without a template is skipped";
  // The first saved box was skipped, so the indices are one lower than in the record: this is the
  // one with the unknown product, kept but empty.
  EXPECT_EQ(boxes[0]->ItemData(), nullptr);
  // The saved -5 becomes 0 units, and the box itself stays.
  EXPECT_EQ(boxes[1]->UnitCount(), 0);
  EXPECT_EQ(boxes[2]->UnitCount(), 4);
  EXPECT_EQ(gm().store->trashes.size(), 1u);
  EXPECT_EQ(PlayerDataPref::trashDataList().trashDatas.size(), 1u) << "the record of an unknown kind is dropped";
  EXPECT_FLOAT_EQ(PlayerDataPref::userData().money, 40) << "an unreadable player record starts a new player";
  EXPECT_TRUE(log.Contains("NoSuchBox"));
  EXPECT_TRUE(log.Contains("Nope"));
  EXPECT_TRUE(log.Contains("userData"));
}

}  // namespace
