// The box information panel, the clean-store gauge and the out-of-resources suggestion.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/hud/BoxInfo.h"
#include "src/hud/CleanStoreUI.h"
#include "src/hud/SuggestPanel.h"
#include "src/player/Player.h"
#include "src/tern_library/ads/ConstValue.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;
using Tern_Library::NET::ConstValue;

namespace {

// The tests reach each popup through the HUD and feed it from the real floor. Boxes come from the
// pooling controller, so the information panel and the gauge read them as they would in play. Taps
// go through the popup's own buttons.
class PopupsTest : public grocer::testing::HudTest {
 protected:
  // Spawns a box from the product's own template and fills it with that product. With no product
  // it is an empty 15x15x15 box. The result can be null when the pool gives none, so callers
  // assert it.
  CardBox* Box(const char* product, engine::Vec3 at = {2, 0.5f, 3}) {
    const ProductSOData* item = product ? ItemDataList::Instance()->GetItemDataByName(product) : nullptr;
    CardBox* box = PoolingController::Instance()->SpawnCardBox(item ? item->boxTemplate : "Box15x15x15", at,
                                                               engine::Quat(1, 0, 0, 0), gm().boxSpawnPosition.get());
    if (box) box->Init(item, false, 0);
    return box;
  }
  MainUI::BoxInfo& info() { return *hud().boxInfo; }
  MainUI::CleanStoreUI& gauge() { return *hud().cleanStoreUI; }
  std::string Text(const engine::Ref<MainUI::TextLocalizedChange>& t) { return t->label()->text; }
};

TEST_F(PopupsTest, BoxInfoShowsTheLookedAtBoxUntilHidden) {
  // The panel alone: the player would hide it, looking at no box.
  gm().player->state = Game::Scripts::GamePlay::Character::Player::STATE::LOCK;
  CardBox* water = Box("BottledWater");
  CardBox* chips = Box("PotatoChips", {3, 0.5f, 3});
  ASSERT_TRUE(water && chips);
  info().Show(water);
  EXPECT_TRUE(info().isShow);
  // The panel keeps the product's data, not the box; the name, count, size and icon below are all
  // filled by the one Show call.
  EXPECT_EQ(info().currentData, water->ItemData());
  EXPECT_EQ(Text(info().infoName), "Still Water");
  EXPECT_EQ(Text(info().count), "Items: 24");
  EXPECT_EQ(Text(info().boxType), "Box size: 20x10x20");
  EXPECT_EQ(info().icon->sprite, water->ItemData()->itemIcon);
  // The alpha fades over frames; 20 are enough to reach the end.
  Step(20);
  EXPECT_FLOAT_EQ(info().cvg->alpha, 1);

  info().Show(chips);
  EXPECT_EQ(info().currentData, water->ItemData()) << "a shown panel ignores the next box until hidden";
  // Hide clears the flag and the data at once, while the fade to zero still has frames to run.
  info().Hide();
  EXPECT_FALSE(info().isShow);
  EXPECT_EQ(info().currentData, nullptr);
  Step(20);
  EXPECT_FLOAT_EQ(info().cvg->alpha, 0);

  // An empty box takes the panel's shown state without data or a visible panel. That state is why
  // the Show(water) below is ignored until the next Hide.
  info().ShowBoxEmpty();
  EXPECT_TRUE(info().isShow);
  EXPECT_EQ(info().currentData, nullptr);
  Step(20);
  EXPECT_FLOAT_EQ(info().cvg->alpha, 0) << "an empty box shows nothing";
  info().Show(water);
  EXPECT_EQ(info().currentData, nullptr);
}

TEST_F(PopupsTest, TheGaugeCountsClutterAndCleaningCostsHalfAnEnergyEach) {
  Step();
  EXPECT_EQ(gauge().energyCost, 0);
  EXPECT_FLOAT_EQ(gauge().fill->fillAmount(), 1);
  EXPECT_FALSE(gauge().clearButton->interactable()) << "nothing to clean";

  // Three empty boxes, set apart along x, are the first part of the clutter.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Box(nullptr, {1.0f + static_cast<float>(i), 0.5f, -2}));
  ASSERT_TRUE(Box("BottledWater"));                  // a full box is not clutter
  user().storeLevel = MyStore::kTrashFromLevel + 1;  // litter appears from this level on
  gm().store->SpawnTrash({2, 0, 6});
  gm().store->SpawnTrash({3, 0, 7});
  // The cost, the price text and the fill are read after a frame, which gives the gauge time to
  // take in the new clutter.
  Step();
  EXPECT_EQ(gauge().ClutterCount(), 5);
  // Three empty boxes and two pieces of litter make 5; at half an energy each that is 2.5, rounded
  // up to 3.
  EXPECT_EQ(gauge().energyCost, 3);
  EXPECT_EQ(gauge().textPrice->text, "-3");
  // Five pieces bring the gauge from full down to one half.
  EXPECT_FLOAT_EQ(gauge().fill->fillAmount(), 0.5f);
  EXPECT_TRUE(gauge().clearButton->interactable());

  // One short of the cost of 3. The tap must be all or nothing: no energy taken and no part of the
  // clutter removed.
  user().energy = 2;
  ASSERT_TRUE(Tap("CleanStore/BtnClear"));
  EXPECT_EQ(user().energy, 2);
  EXPECT_EQ(gauge().ClutterCount(), 5) << "too little energy cleans nothing";

  user().energy = 10;
  ASSERT_TRUE(Tap("CleanStore/BtnClear"));
  // 10 - 3: the rounded cost is what the player pays, not 2.5.
  EXPECT_EQ(user().energy, 7);
  Step();
  EXPECT_EQ(gauge().ClutterCount(), 0);
  EXPECT_EQ(gm().boxLoader->Boxes().size(), 1u) << "the full box stays";
  EXPECT_FLOAT_EQ(gauge().fill->fillAmount(), 1);
  EXPECT_FALSE(gauge().clearButton->interactable());
}

TEST_F(PopupsTest, TheSuggestionOffersAVideoAndTheShop) {
  auto& suggest = *hud().suggestPanel;
  // The argument says what the energy was wanted for. It is joined to "out_of_energy_" to make the
  // purchase position, while location holds just "energy".
  suggest.ShowEnergy("skip_delivery");
  EXPECT_TRUE(Visible("SuggestPanel/EnergyContent"));
  EXPECT_FALSE(Visible("SuggestPanel/MoneyContent"));
  EXPECT_EQ(ConstValue::currentPosition, "out_of_energy_skip_delivery");
  EXPECT_EQ(suggest.location, "energy");
  Step(30);

  // No video is ready: the player is told and nothing is granted.
  ASSERT_TRUE(Tap("SuggestPanel/EnergyContent/BtnVideo"));
  EXPECT_EQ(LastMessage(), "_rewardLoadFail");
  // Still the starting 100, so a failed video adds nothing.
  EXPECT_EQ(user().energy, 100);
  EXPECT_TRUE(Visible("SuggestPanel"));

  // The shop keeps the purchase position for what is bought there.
  ASSERT_TRUE(Tap("SuggestPanel/EnergyContent/BtnShop"));
  // One tap closes the suggestion and opens the computer on its shop tab, handing over the
  // location.
  EXPECT_FALSE(Visible("SuggestPanel"));
  auto& computer = *hud().uIStoreController;
  EXPECT_TRUE(computer.IsOpen());
  EXPECT_TRUE(computer.storeToggle[UIComputer::UIStoreController::kShopTab]->isOn());
  EXPECT_TRUE(Visible("Computer/MainContent/Pages/ShopPage"));
  EXPECT_EQ(computer.location, "energy");
  EXPECT_EQ(computer.openType, UIComputer::UIStoreController::Type::OUT_OF_SOURCE);
  EXPECT_EQ(ConstValue::currentPosition, "out_of_energy_skip_delivery");

  // The HUD's add-cash button opens the same tab as a purchase visit.
  ASSERT_TRUE(Tap("Computer/MainContent/BtnClose"));
  ASSERT_TRUE(Tap("BtnAddCash"));
  EXPECT_TRUE(computer.IsOpen());
  EXPECT_EQ(computer.location, "cash");
  // Both the location and the type must be replaced, or this visit would still count as one made
  // for lack of energy.
  EXPECT_EQ(computer.openType, UIComputer::UIStoreController::Type::BUY);
  EXPECT_TRUE(Visible("Computer/MainContent/Pages/ShopPage"));
}

}  // namespace
