// The price popup: its energy tiers, the bounds of the slider, the buttons and the typed price,
// and confirming a price onto every slot of the product.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/coordinator/GameManager.h"
#include "src/core/ItemDataList.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/player/Player.h"
#include "src/tutorial/TutorialManager.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;
using Game::Scripts::UIComputer::SetPriceView;

namespace {

// Tests the price popup from its tier calculation up to a confirmed price. The tier function is
// called directly, while the fixture's tests fill two slots with the same product, open the popup
// through the HUD button and work it with the slider, the buttons and typed text. The price chosen
// in the popup stays apart from the slots until the confirm, which checks the energy, raises the
// price event and updates both labels.
TEST(PriceTier, EachUpperBoundBelongsToTheLowerTier) {
  const float market = 0.85f;
  // Each pair is a share of the market price and its tier. A share of 1.06 is still tier 1 and
  // 1.0601 is tier 2, while 1.0 itself already counts as tier 1 and not as tier 0.
  const std::pair<float, int> cases[] = {{0.5f, 0},  {0.999f, 0}, {1.0f, 1},  {1.06f, 1}, {1.0601f, 2},
                                         {1.12f, 2}, {1.15f, 3},  {1.18f, 3}, {1.2f, 4},  {1.24f, 4},
                                         {1.3f, 5},  {1.31f, 6},  {1.35f, 6}, {10.0f, 6}};
  for (const auto& [share, tier] : cases) EXPECT_EQ(SetPriceView::CalculateCost(share * market, market), tier) << share;
}

class PriceTest : public grocer::testing::HudTest {
 protected:
  // One unit of water goes into each of the first two slots of the same shelf. Two slots are
  // needed to show that a confirm reaches more than the slot being looked at.
  void SetUp() override {
    HudTest::SetUp();
    water = ItemDataList::Instance()->GetItemDataByName("BottledWater");
    Shelf* shelf = gm().store->Shelves()[1];
    for (int i = 0; i < 2; ++i) {
      DisplayPack* slot = shelf->packs[static_cast<size_t>(i)].get();
      auto* unit = NewNode("Unit")->AddComponent<ProductItem>();
      unit->Init(water);
      ASSERT_TRUE(slot->AddProductItem(unit, false, {}));
      slots.push_back(slot);
    }
  }
  SetPriceView& popup() { return *hud().setPriceView; }
  DisplayPriceControl& label(int i = 0) { return *slots[static_cast<size_t>(i)]->displayPrice; }
  /// Opens the popup the way the HUD's set-price button does, for the slot the player looks at.
  void Open(float currentPrice) {
    slots[0]->SetTagPrice(currentPrice);
    gm().player->displayPrice = &label();
    hud().ActiveBtnSetPrice(true);
    ASSERT_TRUE(Tap("DefaultButtons/BtnSetPrice"));
    ASSERT_TRUE(popup().shown());
  }
  // Leaves without confirming. It is needed before another Open, because a request made while the
  // popup is shown does not change its target.
  void Close() { ASSERT_TRUE(Tap("SetPriceView/Content/BtnClose")); }
  engine::Slider& slider() { return *popup().priceSlider; }
  const ProductSOData* water = nullptr;
  std::vector<DisplayPack*> slots;
};

TEST_F(PriceTest, OnlyTiersCrossedUpwardsCostEnergy) {
  const float m = water->marketPrice;
  // The cost is the new tier minus the starting tier, and never below zero. From 0.9 to 1.2 goes
  // from tier 0 to 4 and costs 4, from 1.2 to 1.31 goes from 4 to 6 and costs 2, and from 1.3 to
  // 1.0 costs nothing.
  const struct {
    float from, to;
    int cost;
  } cases[] = {{0.9f, 1.0f, 1},  {0.9f, 1.2f, 4}, {0.9f, 1.35f, 6}, {1.01f, 1.05f, 0},
               {1.2f, 1.31f, 2}, {1.3f, 1.0f, 0}, {1.3f, 0.8f, 0},  {0.7f, 0.95f, 0}};
  for (const auto& c : cases) {
    Open(c.from * m);
    EXPECT_EQ(popup().txtEnergyCost->text, "0") << "nothing is paid before the price moves";
    slider().SetValue(c.to * m);
    EXPECT_EQ(popup().energyCost, c.cost) << c.from << " -> " << c.to;
    EXPECT_EQ(popup().txtEnergyCost->text, std::to_string(c.cost));
    Close();
  }
}

TEST_F(PriceTest, SliderButtonsAndTypedPricesStayInsideTheBounds) {
  // The range runs from 80% of the cost, $0.40, to 135% of the market price, $1.1475.
  const float cost = water->GetPrice();  // $0.50
  const float max = water->marketPrice * 1.35f;
  Open(cost);
  EXPECT_FLOAT_EQ(slider().minValue(), cost * 0.8f);
  EXPECT_FLOAT_EQ(slider().maxValue(), max);

  // The order of the cases matters: text that is no number leaves the price alone, so "abc" and
  // the empty text expect the 0.9 typed before them.
  const struct {
    const char* typed;
    float expected;
  } typedCases[] = {{"100", max}, {"0.01", cost * 0.8f}, {"-5", cost * 0.8f}, {"0.9", 0.9f}, {"abc", 0.9f}, {"", 0.9f}};
  for (const auto& c : typedCases) {
    Type("SetPriceView/Content/PriceInput", c.typed);
    EXPECT_FLOAT_EQ(popup().tempTagPrice, c.expected) << "typed \"" << c.typed << "\"";
  }
  EXPECT_EQ(popup().priceInput->text(), "0.90");

  slider().SetValue(1000);
  EXPECT_FLOAT_EQ(popup().tempTagPrice, max) << "a slide past the end stops at the end";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("SetPriceView/Content/BtnPlus"));
  EXPECT_FLOAT_EQ(popup().tempTagPrice, max);

  // Starting at $0.425, minus raises the price to the $0.50 cost instead of going lower. Plus then
  // adds a tenth of the cost, giving $0.55 and a profit of $0.05.
  slider().SetValue(cost * 0.85f);
  ASSERT_TRUE(Tap("SetPriceView/Content/BtnMinus"));
  EXPECT_FLOAT_EQ(popup().tempTagPrice, cost) << "minus from below the cost lands on the cost";
  ASSERT_TRUE(Tap("SetPriceView/Content/BtnPlus"));
  EXPECT_FLOAT_EQ(popup().tempTagPrice, cost * 1.1f);
  EXPECT_FLOAT_EQ(slider().value(), cost * 1.1f) << "the buttons move the slider";
  EXPECT_EQ(popup().textProfit->label()->text, "Profit: $0.05");
  EXPECT_EQ(popup().textTagPrice->label()->text, "Your price: $0.55");
}

TEST_F(PriceTest, ConfirmingChargesTheEnergyAndPricesEverySlotOfTheProduct) {
  const float m = water->marketPrice;
  Open(0.9f * m);
  EXPECT_EQ(popup().textProductName->text, "Still Water");
  EXPECT_EQ(popup().textMarketPrice->label()->text, "Market price: $0.85");
  std::vector<float> raised;
  // Recording each raise shows two things: a refused confirm raises nothing, and an accepted one
  // raises a single event although two slots change.
  gm()._OnChangeTagPrice.AddListener([&](const ProductSOData* p, float price) {
    EXPECT_EQ(p, water);
    raised.push_back(price);
  });
  // A second request while it is shown does not retarget it.
  hud().ShowSetPriceView(&label(1));
  EXPECT_EQ(popup().targetDisplay.get(), slots[0]);

  // Going from 0.9 to 1.2 of the market price costs 4 energy, one more than the player has. With
  // 10 the same confirm goes through and leaves 6.
  user().energy = 3;
  slider().SetValue(1.2f * m);
  ASSERT_TRUE(Tap("SetPriceView/Content/BtnOk"));
  EXPECT_EQ(LastMessage(), "_notEnoughEnergy");
  EXPECT_TRUE(popup().shown()) << "the popup stays with the chosen price";
  EXPECT_EQ(user().energy, 3);
  EXPECT_TRUE(raised.empty());

  user().energy = 10;
  ASSERT_TRUE(Tap("SetPriceView/Content/BtnOk"));
  EXPECT_FALSE(popup().shown());
  EXPECT_EQ(user().energy, 6);
  EXPECT_EQ(raised, std::vector<float>{1.2f * m});
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(label(i).tagPrice, 1.2f * m) << "slot " << i;
  EXPECT_FLOAT_EQ(water->GetTagPrice(), 1.2f * m);

  // Lowering costs nothing, even with no energy at all.
  user().energy = 0;
  // Starts from the price just confirmed, so the move down to 0.9 crosses tiers only downwards.
  Open(label().tagPrice);
  slider().SetValue(0.9f * m);
  ASSERT_TRUE(Tap("SetPriceView/Content/BtnOk"));
  EXPECT_FALSE(popup().shown());
  EXPECT_FLOAT_EQ(label(1).tagPrice, 0.9f * m);
}

TEST_F(PriceTest, TheTutorialsPriceStepsFollowTheButtonAndTheConfirm) {
  TutorialManager::SetCurrentStep(8);
  Open(water->GetPrice());
  EXPECT_EQ(TutorialManager::currentStep(), 9) << "the set-price button";
  EXPECT_TRUE(popup().objHand->activeSelf()) << "the popup points at the slider at step 9";
  slider().SetValue(water->marketPrice);
  EXPECT_FALSE(popup().objHand->activeSelf());
  ASSERT_TRUE(Tap("SetPriceView/Content/BtnOk"));
  // The step does not change within the confirm itself. The advance comes during the 30 steps
  // below, about half a second.
  EXPECT_EQ(TutorialManager::currentStep(), 9);
  Step(30);
  EXPECT_EQ(TutorialManager::currentStep(), 10) << "a moment after the confirm";
}

}  // namespace
