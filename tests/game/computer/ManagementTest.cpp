// The management tab of the computer, played through its rows: licences and expansions bought
// with money from a store level on (refusals change nothing and say why), expansions opening
// their bay to customers, and the two services bought with energy.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Label.h"
#include "src/computer/ProductView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/SectionSOData.h"
#include "src/customers/BusinessController.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/TrashItem.h"
#include "src/hud/SuggestPanel.h"
#include "src/tern_library/ads/ConstValue.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::UIComputer;
using Tern_Library::NET::ConstValue;

namespace {

// Buys things on the computer's management tab by tapping its rows and checks what each purchase
// changes. Tests open a list, set the player's level, money or energy, and tap a row's buy button
// or the cover lying over it. Rows take up a new level when their list is shown again, so tests
// switch to another list and back after changing it. Refused taps are compared with the state
// before them, and successful ones with the balance, the spending total, the purchase log and the
// saved data.
const std::string kPage = "Computer/MainContent/Pages/ManagementPage/";

// Opens the tab once for each test and offers helpers to find items, test walkability and place
// clutter.
class ManagementTest : public grocer::testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    hud().ActiveBtnComputer(true);
    ASSERT_TRUE(Tap("DefaultButtons/BtnComputer"));
    Step(30);
    ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabManagement"));
    // Both strings are static and would carry entries over from an earlier test, while the tests
    // compare them in full.
    ConstValue::currentPosition.clear();
    UIStoreController::area.clear();
  }
  /// Opens a list of the tab ("Licenses", "Sections", "Services").
  void OpenList(const std::string& list) {
    ASSERT_TRUE(Tap(kPage + "SubTabs/Tab" + list));
    // Gives the page a step to appear before its visibility is checked.
    Step();
    ASSERT_TRUE(Visible(kPage + list + "Page")) << list;
  }
  const LicenseSOData* License(int index) {
    // Searches by the licence's own index field, so the order of the list does not matter.
    // Section, in contrast, takes a zero-based position.
    for (const LicenseSOData* l : ItemDataList::Instance()->listLicense)
      if (l->index == index) return l;
    return nullptr;
  }
  const SectionSOData* Section(int index) {
    return ItemDataList::Instance()->listSection.at(static_cast<size_t>(index));
  }
  bool Owns(const LicenseSOData* l) {
    // Compares pointers: an item counts as owned only if the list holds the same data object.
    return std::find(user().storeLicense.begin(), user().storeLicense.end(), l) != user().storeLicense.end();
  }
  bool Owns(const SectionSOData* s) {
    return std::find(user().storeSection.begin(), user().storeSection.end(), s) != user().storeSection.end();
  }
  /// Walkable from the sidewalk in front of the door to `target`.
  bool Reachable(engine::Vec3 target) {
    auto& nav = engine->RequireService<engine::NavMesh>();
    auto from = nav.SamplePosition({0, 0, -2}, 1);
    // A partial path does not count, and neither does a start without walkable ground. The null
    // check has to come first, as the path uses the found position.
    return from && nav.FindPath(from->position, target).status == engine::NavMeshPathStatus::PathComplete;
  }
  GamePlay::CardBox* EmptyBox(float x) {
    GamePlay::CardBox* box = GamePlay::PoolingController::Instance()->SpawnCardBox(
        "Box15x15x15", {x, 0.5f, -2}, engine::Quat(1, 0, 0, 0), gm().boxSpawnPosition.get());
    // Started without a product and with a count of 0, which makes the box clutter. A failed spawn
    // is returned as null for the caller to assert on.
    if (box) box->Init(nullptr, false, 0);
    return box;
  }
  std::string Text(const std::string& path) { return Node(path)->GetComponent<engine::Label>()->text; }
};

// What a refused purchase must leave as it was.
struct Snapshot {
  float money;
  size_t licences, sections;
  float spending;
  std::string log;
  // Compares member by member and the floats exactly, which fits because a refusal must not touch
  // them at all.
  bool operator==(const Snapshot&) const = default;
};

TEST_F(ManagementTest, LicencesSellFromTheirLevelForTheirPrice) {
  OpenList("Licenses");
  const LicenseSOData* snacks = License(2);  // level 2, 40 dollars: the tutorial's licence
  ASSERT_TRUE(snacks);
  const std::string row = kPage + "LicensesPage/Viewport/Content/" + snacks->name + "/";
  EXPECT_FALSE(Visible(kPage + "LicensesPage/Viewport/Content/" + License(1)->name + "/BtnBuy"))
      << "a new game owns the first licence";
  EXPECT_EQ(Text(row + "Price"), "$40");
  // Reads the live values at each call, so the same lambda serves before and after a tap.
  const auto snapshot = [&] {
    return Snapshot{user().money, user().storeLicense.size(), user().storeSection.size(),
                    PlayerDataPref::endDayData().totalSpending, UIStoreController::area};
  };

  struct Refusal {
    int level;
    float money;
    const char* message;   // or empty
    const char* position;  // the out-of-money suggestion's, or empty
  };
  // Each case fails for one reason only: level 1 with ample money, then the right level with 39.5,
  // half a dollar short of 40. The first answers with a message, the second with a suggestion and
  // no message.
  for (const Refusal& r : {Refusal{1, 1000, "_levelTooLow", ""}, Refusal{2, 39.5f, "", "out_of_money_buy_license"}}) {
    SCOPED_TRACE(r.level);
    user().storeLevel = r.level;
    user().money = r.money;
    // Cleared for each case, so that an old message cannot pass for the answer to this tap.
    hud().recentMessages.clear();
    ConstValue::currentPosition.clear();
    OpenList("Sections");
    OpenList("Licenses");  // a later showing refreshes the rows for the level
    EXPECT_EQ(Visible(row + "Cover"), r.level < snacks->requiredLevel);
    const Snapshot before = snapshot();
    // Below the level the cover lies over the button and takes the tap.
    ASSERT_TRUE(Tap(row + (r.level < snacks->requiredLevel ? "Cover" : "BtnBuy")));
    EXPECT_TRUE(snapshot() == before) << "nothing changes";
    EXPECT_EQ(LastMessage(), r.message);
    EXPECT_EQ(ConstValue::currentPosition, r.position);
    // The first character is the terminator only in an empty text, so the money suggestion must
    // show exactly when a position is expected.
    EXPECT_EQ(Visible("SuggestPanel/MoneyContent"), *r.position != 0);
    hud().suggestPanel->HideAll();
  }

  // With the level and the money: paid, counted, logged, orderable at once, and saved.
  user().money = 90;
  // The size is copied before the purchase, since the list itself grows with it.
  const size_t listed = hud().uIStoreController->storeView->productView->listItems.size();
  ASSERT_TRUE(Tap(row + "BtnBuy"));
  EXPECT_FLOAT_EQ(user().money, 50);
  EXPECT_TRUE(Owns(snacks));
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalSpending, 40);
  EXPECT_EQ(UIStoreController::area, "LICENSE | LICENSE 2 | 1 | 40\n");
  EXPECT_FALSE(Visible(row + "BtnBuy"));
  const auto& products = hud().uIStoreController->storeView->productView->listItems;
  ASSERT_EQ(products.size(), listed + snacks->items.size());
  EXPECT_EQ(products.back()->itemData, snacks->items.back()) << "its products join the end of the list";
  // The save must already hold the licence's id, without a separate call to store it.
  EXPECT_NE(engine->prefs().GetString("userData", "").find(std::to_string(snacks->instanceID)), std::string::npos);
  user().money = 1000;
  // Tap reports false when there is nothing to hit, and the money proves that no second purchase
  // went through.
  EXPECT_FALSE(Tap(row + "BtnBuy")) << "the button is gone";
  EXPECT_FLOAT_EQ(user().money, 1000);
}

TEST_F(ManagementTest, AnExpansionOpensItsBayToCustomersInOrder) {
  OpenList("Sections");
  const SectionSOData* first = Section(1);   // level 3, 300 dollars
  const SectionSOData* second = Section(2);  // level 5, 800 dollars
  const std::string content = kPage + "SectionsPage/Viewport/Content/";
  EXPECT_FALSE(Visible(content + Section(0)->name + "/BtnBuy")) << "a new game owns the first section";
  const engine::Vec3 bay{13, 0, 8};  // behind the first blocker, x 10..16
  // Tested before the purchase too, otherwise the bay might have been open all along.
  EXPECT_FALSE(Reachable(bay));

  struct Refusal {
    int level;
    float money;
    const SectionSOData* section;
    const char* message;
    const char* position;
  };
  // Again one reason each: a level too low, one dollar short of 300, and a second section with
  // level and money but without the first.
  for (const Refusal& r :
       {Refusal{2, 5000, first, "_levelTooLow", ""}, Refusal{3, 299, first, "", "out_of_money_buy_section"},
        Refusal{5, 5000, second, "_previousSectionFirst", ""}}) {
    SCOPED_TRACE(r.section->name + " at level " + std::to_string(r.level));
    user().storeLevel = r.level;
    user().money = r.money;
    hud().recentMessages.clear();
    ConstValue::currentPosition.clear();
    OpenList("Licenses");
    OpenList("Sections");
    ASSERT_TRUE(Tap(content + r.section->name + (r.level < r.section->requiredLevel ? "/Cover" : "/BtnBuy")));
    EXPECT_FLOAT_EQ(user().money, r.money);
    // The one section is the one a new game starts with.
    EXPECT_EQ(user().storeSection.size(), 1u);
    EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalSpending, 0);
    EXPECT_EQ(LastMessage(), r.message);
    EXPECT_EQ(ConstValue::currentPosition, r.position);
    // Blocker 0 closes off section 1, since section 0 is open from the start. A refusal must leave
    // it standing.
    EXPECT_TRUE(scene().Find("Store/Sections/Blocker0")->activeSelf());
    hud().suggestPanel->HideAll();
  }

  user().money = 1000;
  ASSERT_TRUE(Tap(content + first->name + "/BtnBuy"));
  EXPECT_FLOAT_EQ(user().money, 700);
  EXPECT_TRUE(Owns(first));
  // Exactly 300, so none of the refused attempts was counted as spending.
  EXPECT_FLOAT_EQ(PlayerDataPref::endDayData().totalSpending, 300);
  EXPECT_EQ(UIStoreController::area, "EXPAND | EXPAND 1 | 1 | 300\n");
  EXPECT_FALSE(Visible(content + first->name + "/BtnBuy"));
  EXPECT_FALSE(scene().Find("Store/Sections/Blocker0")->activeSelf());
  // Only the bought bay opens, and the next blocker stays.
  EXPECT_TRUE(scene().Find("Store/Sections/Blocker1")->activeSelf());
  // One step passes between the blocker going and the path query.
  Step();
  EXPECT_TRUE(Reachable(bay)) << "customers can walk into the new bay";
  EXPECT_NE(engine->prefs().GetString("userData", "").find(std::to_string(first->instanceID)), std::string::npos)
      << "saved";
}

TEST_F(ManagementTest, CleaningTheStoreCostsHalfAnEnergyPerPieceOfClutter) {
  OpenList("Services");
  const std::string row = kPage + "ServicesPage/List/ClearStore/";
  EXPECT_FALSE(Visible(row + "BtnBuy")) << "nothing to clean";

  struct Case {
    int boxes, litter, price;
  };
  user().storeLevel = GamePlay::MyStore::kTrashFromLevel + 1;  // litter appears from this level on
  // Kept outside the loop, so clutter adds up: the second case adds two boxes and two pieces of
  // litter to the box already there.
  int boxes = 0, litter = 0;
  // Half an energy per piece, rounded up: one box costs 0.5, so 1. Three boxes and two pieces of
  // litter cost 2.5, so 3.
  for (const Case& c : {Case{1, 0, 1}, Case{3, 2, 3}}) {
    SCOPED_TRACE(c.price);
    for (; boxes < c.boxes; ++boxes) ASSERT_TRUE(EmptyBox(1.0f + static_cast<float>(boxes)));
    for (; litter < c.litter; ++litter) gm().store->SpawnTrash({2.0f + static_cast<float>(litter), 0, 6});
    Step();
    EXPECT_TRUE(Visible(row + "BtnBuy"));
    EXPECT_EQ(Text(row + "Price/Value"), std::to_string(c.price));
  }

  // One below the price of 3.
  user().energy = 2;
  ASSERT_TRUE(Tap(row + "BtnBuy"));
  EXPECT_EQ(user().energy, 2) << "too little energy cleans nothing";
  EXPECT_EQ(gm().boxLoader->GetEmptyBox().size(), 3u);

  user().energy = 10;
  ASSERT_TRUE(Tap(row + "BtnBuy"));
  // 10 - 3 = 7, the price shown in the row.
  EXPECT_EQ(user().energy, 7);
  EXPECT_TRUE(gm().boxLoader->GetEmptyBox().empty());
  EXPECT_TRUE(
      std::none_of(gm().store->trashes.begin(), gm().store->trashes.end(), [](const auto& t) { return bool(t); }));
  EXPECT_TRUE(PlayerDataPref::trashDataList().trashDatas.empty()) << "the saved litter goes too";
  EXPECT_FALSE(Visible(row + "BtnBuy"));
}

TEST_F(ManagementTest, HiringOpensOnceFromItsLevel) {
  OpenList("Services");
  const std::string row = kPage + "ServicesPage/List/HireCashier/";
  user().storeLevel = 2;
  OpenList("Licenses");
  OpenList("Services");
  // Taken before the refused tap, so the later check for exactly 20 less also shows that the
  // refusal cost nothing.
  const int energy = user().energy;
  ASSERT_TRUE(Tap(row + "Cover"));
  EXPECT_EQ(LastMessage(), "_levelTooLow");
  EXPECT_FALSE(PlayerDataPref::WorkerHire());

  user().storeLevel = 3;
  // Switching lists refreshes the row, which takes the cover away at level 3 and leaves the button
  // to tap.
  OpenList("Licenses");
  OpenList("Services");
  ASSERT_TRUE(Tap(row + "BtnBuy"));
  EXPECT_TRUE(PlayerDataPref::WorkerHire());
  EXPECT_EQ(user().energy, energy - 20);
  EXPECT_FALSE(Visible(row + "BtnBuy")) << "hired once, for good";
  // Checked without a step in between: the purchase itself starts the first candidates.
  EXPECT_FALSE(gm().businessController->business.empty()) << "candidates are on their way";
}

}  // namespace
