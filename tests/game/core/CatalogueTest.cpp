// The shipped catalogue: that it loads sound, that its content fits the fixtures and boxes it
// names, the lookup and price rules, and how the loader copes with broken entries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/ui/SpriteCatalog.h"
#include "src/core/CatalogueIcons.h"
#include "src/core/ItemDataList.h"
#include "tests/game/core/CoreTest.h"

using namespace Game::Scripts;

namespace {

class CatalogueTest : public grocer::testing::CoreTest {};

TEST_F(CatalogueTest, ShippedCatalogueLoadsWithoutProblems) {
  grocer::testing::LogCapture log;
  const ItemDataList& c = catalogue();
  EXPECT_TRUE(c.problems().empty()) << c.problems().front();
  EXPECT_TRUE(log.errors().empty());

  ASSERT_GE(c.listLicense.size(), 8u);
  EXPECT_EQ(c.listLicense[0]->requiredLevel, 1);
  EXPECT_EQ(c.listLicense[0]->price, 0);
  for (size_t i = 1; i < c.listLicense.size(); ++i) {
    EXPECT_GT(c.listLicense[i]->requiredLevel, c.listLicense[i - 1]->requiredLevel) << c.listLicense[i]->name;
    EXPECT_GT(c.listLicense[i]->price, c.listLicense[i - 1]->price) << c.listLicense[i]->name;
  }
  ASSERT_GE(c.listSection.size(), 6u);
  EXPECT_EQ(c.listSection[0]->price, 0);
  EXPECT_GE(c.listCashier.size(), 5u);

  ASSERT_GE(c.listItems.size(), 40u);
  std::map<DISPLAY_POSITION, int> kinds;
  for (const ProductSOData* p : c.listItems) ++kinds[p->display];
  for (DISPLAY_POSITION k :
       {DISPLAY_POSITION::Shelf, DISPLAY_POSITION::Fridge, DISPLAY_POSITION::Rack, DISPLAY_POSITION::Freezer})
    EXPECT_GE(kinds[k], 4) << ToString(k);
  // The reward box of a player who owns only the starting licence takes a Shelf product of the
  // next licence.
  bool shelfProduct = false;
  for (const ProductSOData* p : c.listLicense[1]->items) shelfProduct |= p->display == DISPLAY_POSITION::Shelf;
  EXPECT_TRUE(shelfProduct);

  // Every fixture kind a shelf can be saved as can be bought, each naming its template.
  std::set<std::string> fixtures;
  for (const ProductSOData* f : c.listFurniture) {
    fixtures.insert(f->itemTemplate);
    EXPECT_EQ(f->itemTemplate, ToString(f->display)) << f->name;
  }
  EXPECT_EQ(fixtures, (std::set<std::string>{"Shelf", "ShelfA", "FridgeA", "FridgeB", "Rack", "Freezer"}));
}

TEST_F(CatalogueTest, InstanceIdsAreUniqueAndInTheirKindsRange) {
  const ItemDataList& c = catalogue();
  std::set<int> seen;
  auto check = [&](const CatalogueEntry* e, int low, int high) {
    EXPECT_TRUE(seen.insert(e->instanceID).second) << e->name;
    EXPECT_GE(e->instanceID, low) << e->name;
    EXPECT_LE(e->instanceID, high) << e->name;
    EXPECT_EQ(c.FindByInstanceID(e->instanceID), e);
  };
  for (auto* e : c.listLicense) check(e, 100, 199);
  for (auto* e : c.listSection) check(e, 200, 299);
  for (auto* e : c.listCashier) check(e, 300, 399);
  for (auto* e : c.listItems) check(e, 1000, 1999);
  for (auto* e : c.listFurniture) check(e, 2000, 2999);
}

// The slot every product fixture offers, local to the slot's product parent (metres). Shelf
// templates are built to these sizes.
struct SlotEnvelope {
  float minX, maxX, minZ, maxZ, clearance;
};
const std::map<DISPLAY_POSITION, SlotEnvelope> kSlots = {
    {DISPLAY_POSITION::Shelf, {-0.45f, 0.45f, -0.20f, 0.30f, 0.40f}},
    {DISPLAY_POSITION::Fridge, {-0.45f, 0.45f, -0.20f, 0.30f, 0.40f}},
    {DISPLAY_POSITION::Rack, {-0.45f, 0.45f, -0.20f, 0.30f, 0.45f}},
    {DISPLAY_POSITION::Freezer, {-0.45f, 0.45f, -0.20f, 0.30f, 0.45f}},
};
constexpr float kTolerance = 1e-4f;

// A grid of `count` cells from `start` at `pitch` stays inside [lo, hi], each cell a pitch wide.
void ExpectGridInside(const std::string& what, float start, float pitch, int count, float lo, float hi) {
  EXPECT_GE(start - pitch / 2, lo - kTolerance) << what;
  EXPECT_LE(start + pitch * static_cast<float>(count - 1) + pitch / 2, hi + kTolerance) << what;
}

TEST_F(CatalogueTest, LayoutsFitTheirSlotsAndBoxes) {
  for (const ProductSOData* p : catalogue().listItems) {
    const InShelfPos& s = p->inShelfPos;
    const SlotEnvelope& slot = kSlots.at(p->display);
    // Every slot kind this product can meet: a Shelf/Fridge/Freezer layer of maxDisplay, the
    // two-unit layer of racks and ShelfA, and the FridgeB rows.
    struct Layer {
      int perLayer, inRow;
      const char* label;
    };
    std::vector<Layer> layers = {{2, s.normalItemInRow, "two per layer"}};
    if (p->display != DISPLAY_POSITION::Rack) layers.push_back({s.maxDisplay, s.normalItemInRow, "maxDisplay"});
    if (p->display == DISPLAY_POSITION::Fridge) layers.push_back({s.maxDisplay, s.customItemInRow, "FridgeB"});
    for (const Layer& l : layers) {
      const std::string what = p->name + " (" + l.label + ")";
      const int columns = std::min(l.perLayer, l.inRow);
      const int rows = (l.perLayer + l.inRow - 1) / l.inRow;
      ExpectGridInside(what + " across", s.normalStartX, s.spaceX, columns, slot.minX, slot.maxX);
      ExpectGridInside(what + " deep", s.startZ, s.spacingZ, rows, slot.minZ, slot.maxZ);
    }
    EXPECT_LE(s.height * static_cast<float>(s.stack), slot.clearance + kTolerance) << p->name;
    if (s.stack > 1) {
      EXPECT_GT(s.height, 0) << p->name;
    }

    // The box: the name says its size in template units (x by z by height), 0.028 m each.
    const InBoxPos& b = p->inBoxPos;
    int bx = 0, bz = 0, by = 0;
    ASSERT_EQ(std::sscanf(p->boxTemplate.c_str(), "Box%dx%dx%d", &bx, &bz, &by), 3) << p->name;
    const float range = 0.028f;
    ExpectGridInside(p->name + " box x", b.boxStartX, b.boxSpaceX, b.boxMaxZ, -bx * range / 2, bx * range / 2);
    ExpectGridInside(p->name + " box z", b.boxStartZ, b.boxSpaceZ, b.boxMaxX, -bz * range / 2, bz * range / 2);
    const int perLayer = b.boxMaxX * b.boxMaxZ;
    const int boxLayers = (p->packageSize + perLayer - 1) / perLayer;
    if (boxLayers > 1) {
      EXPECT_GT(b.boxHeight, 0) << p->name;
    }
    EXPECT_LE(b.boxHeight * static_cast<float>(boxLayers), by * range + kTolerance) << p->name;

    EXPECT_GT(p->marketPrice, p->GetPrice()) << p->name;
    EXPECT_GT(p->deliveryTime, 0) << p->name;
    EXPECT_GT(p->energyCost, 0) << p->name;
    EXPECT_FALSE(p->itemIcon.empty()) << p->name;
    EXPECT_EQ(p->licenseOfItem ? p->licenseOfItem->name : "", [&] {
      for (auto* l : catalogue().listLicense)
        for (auto* i : l->items)
          if (i == p) return l->name;
      return std::string();
    }()) << p->name;
  }
}

TEST_F(CatalogueTest, EveryPictureHasAFileOrAModelToDrawItFrom) {
  auto& sprites = engine->RequireService<engine::SpriteCatalog>();
  RegisterCatalogueIcons(sprites, catalogue());
  std::vector<std::string> pictures;
  for (const ProductSOData* p : catalogue().listItems) pictures.push_back(p->itemIcon);
  for (const ProductSOData* f : catalogue().listFurniture) pictures.push_back(f->itemIcon);
  for (const LicenseSOData* l : catalogue().listLicense) pictures.push_back(l->licenseImage);
  for (const std::string& picture : pictures) {
    if (engine::SpriteCatalog::FileOf(engine->assets().root(), picture)) continue;
    const std::string* model = sprites.ModelIconTemplate(picture);
    ASSERT_NE(model, nullptr) << picture;
    EXPECT_TRUE(engine->assets().Find("templates", *model)) << picture << " from " << *model;
  }
}

TEST_F(CatalogueTest, PriceRulesFollowTheStoredTagPrice) {
  const ProductSOData& water = Product("BottledWater");  // 12.00 for 24 bottles
  EXPECT_FLOAT_EQ(water.GetPrice(), 0.5f);
  EXPECT_FALSE(prefs().HasKey("tagPrice_BottledWater"));
  EXPECT_FLOAT_EQ(water.GetTagPrice(), 0.5f);
  EXPECT_TRUE(water.IsLowerPrice());

  water.SetTagPrice(0.75f);
  EXPECT_FLOAT_EQ(prefs().GetFloat("tagPrice_BottledWater"), 0.75f);
  EXPECT_FLOAT_EQ(water.GetTagPrice(), 0.75f);
  EXPECT_FALSE(water.IsLowerPrice());

  // Nothing lets a sale earn more than the price popup allows, nor a broken number through.
  grocer::testing::LogCapture log;
  water.SetTagPrice(NAN);
  EXPECT_FLOAT_EQ(water.GetTagPrice(), 0.75f);
  water.SetTagPrice(1e30f);
  EXPECT_FLOAT_EQ(water.GetTagPrice(), water.marketPrice * ProductSOData::kMaxMarkup);
  EXPECT_EQ(log.errors().size(), 2u);
  prefs().SetFloat("tagPrice_BottledWater", 1e30f);
  EXPECT_FLOAT_EQ(water.GetTagPrice(), water.MaxTagPrice());
  // A negative price stays visible: restocking the slot resets it.
  prefs().SetFloat("tagPrice_BottledWater", -1);
  EXPECT_FLOAT_EQ(water.GetTagPrice(), -1);
}

// A small catalogue replacing the shipped one, with the faults a designer could make.
class CatalogueLoaderTest : public grocer::testing::CoreTest {
 protected:
  void SetUp() override {
    OverrideAsset("resources/StoreDataList.json", R"({
      "listItems": ["Tea", "Tea", "Ghost", "Broken"],
      "listFurniture": ["Tea", "Stand"],
      "listLicense": ["Basics"],
      "listSection": ["Floor"],
      "listCashier": ["Zoe"]})");
    OverrideAsset("resources/catalogue/products/Tea.json",
                  R"({"instanceID": 1, "itemTemplate": "Unit_Tea", "boxTemplate": "Box8x8x8",
                      "packagePrice": 12, "packageSize": 24, "marketPrice": 0.8, "licenseOfItem": "Basics",
                      "inShelfPos": {"maxDisplay": 10}})");
    OverrideAsset("resources/catalogue/products/Broken.json",
                  R"({"instanceID": 1, "itemTemplate": "Unit_Broken", "boxTemplate": "Box8x8x8",
                      "packageSize": 0, "display": "Fridge", "packagePrice": -3, "marketPrice": 0,
                      "inShelfPos": {"normalItemInRow": 0, "maxDisplay": 0, "stack": 0}})");
    OverrideAsset("resources/catalogue/furniture/Tea.json",
                  R"({"instanceID": 3, "type": "Furniture", "itemTemplate": "Shelf", "boxTemplate": "Box40x26x26"})");
    OverrideAsset("resources/catalogue/furniture/Stand.json",
                  R"({"instanceID": 4, "type": "Furniture", "itemTemplate": "Rack", "boxTemplate": "Box40x26x26"})");
    OverrideAsset("resources/catalogue/licenses/Basics.json", R"({"instanceID": 5, "items": ["Tea", "Nope"]})");
    OverrideAsset("resources/catalogue/sections/Floor.json", R"({"instanceID": 6})");
    OverrideAsset("resources/catalogue/cashiers/Zoe.json", R"({"instanceID": 7, "cashierName": "Zoe"})");
    ItemDataList::Unload();
  }
};

TEST_F(CatalogueLoaderTest, BrokenEntriesAreReportedAndMadeSafe) {
  grocer::testing::LogCapture log;
  const ItemDataList& c = catalogue();
  // A name in both lists resolves to the product.
  ASSERT_NE(c.GetItemDataByName("Tea"), nullptr);
  EXPECT_EQ(c.GetItemDataByName("Tea")->type, ItemType::Product);
  EXPECT_EQ(c.GetItemDataByName("Stand")->type, ItemType::Furniture);
  EXPECT_EQ(c.GetItemDataByName("tea"), nullptr);
  EXPECT_EQ(c.GetItemDataByName("Ghost"), nullptr);
  EXPECT_EQ(c.listItems.size(), 2u);  // the duplicate and the missing file are left out

  const ProductSOData& tea = *c.GetItemDataByName("Tea");
  EXPECT_EQ(tea.inShelfPos.spaceX, 0.16f);  // defaults kept for what the file leaves out
  EXPECT_EQ(tea.licenseOfItem, c.listLicense[0]);
  EXPECT_EQ(c.listLicense[0]->items, std::vector<const ProductSOData*>{&tea});

  // The broken product cannot divide by zero or be sold at a negative cost.
  const ProductSOData& broken = *c.GetItemDataByName("Broken");
  EXPECT_EQ(broken.packageSize, 1);
  EXPECT_EQ(broken.packagePrice, 0);
  EXPECT_GE(broken.inShelfPos.normalItemInRow, 1);
  EXPECT_GE(broken.inShelfPos.customItemInRow, 1);
  EXPECT_GE(broken.inShelfPos.maxDisplay, 1);
  EXPECT_GE(broken.inShelfPos.stack, 1);

  auto reported = [&](const std::string& fragment) {
    for (const auto& p : c.problems())
      if (p.find(fragment) != std::string::npos) return true;
    return false;
  };
  for (const char* fragment : {"listed twice", "Ghost", "share instanceID 1", "no catalogue entry named \"Nope\"",
                               "packageSize 0", "is in no licence", "at or below its unit cost"})
    EXPECT_TRUE(reported(fragment)) << fragment;
  EXPECT_EQ(log.errors().size(), c.problems().size() + 1);  // plus the engine's missing-asset line
}

TEST_F(CatalogueLoaderTest, MissingRootLeavesNoCatalogue) {
  OverrideAsset("resources/StoreDataList.json", "{ not json");
  ItemDataList::Unload();
  grocer::testing::LogCapture log;
  EXPECT_EQ(ItemDataList::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("StoreDataList"));
}

}  // namespace
