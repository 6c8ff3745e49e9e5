// Every rewarded offer of the HUD taken as a person takes it, on the game's own sandbox profile
// and ads documents: the offer's button starts a test video, nothing is paid while it plays, and
// once it has been watched to the end and closed the reward is paid exactly once. Plays: the
// double-speed boost, the doubled level-up reward, free cash and free energy from the suggestion,
// renaming the store, and the shop's free cash and free energy.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Label.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/TestAdPresenter.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/SuggestPanel.h"
#include "src/hud/TimeScaleController.h"
#include "tests/support/HudScene.h"

namespace grocer::testing {
namespace {

using namespace Game::Scripts;
using Tern_Library::NET::AdsManager;

class RewardedOffersTest : public HudTest {
 protected:
  void SetUp() override {
    sdk::AdSandbox::Of(*engine).SetLockstep(true);
    ASSERT_TRUE(AdsManager::Preload());
    HudTest::SetUp();
  }
  bool VideoOnScreen() { return sdk::TestAdPresenter::Require(*engine)->fullscreenPanel() != nullptr; }
};

TEST_F(RewardedOffersTest, EachOfferPaysOnceAfterItsVideoIsWatched) {
  struct Offer {
    const char* what;
    std::function<void()> open;
    const char* button;
    std::function<bool()> paid;
  };
  int energy = 0;
  float money = 0;
  const Offer offers[] = {
      {"double speed", [] {}, "BtnX2", [] { return MainUI::TimeScaleController::GameSpeed() == 2; }},
      {"doubled level-up reward",
       [&] {
         // Level 5 gives 6 energy and 30 dollars, twice that with the video.
         user().storeLevel = 4;
         user().storeExp = UserData::ExpToLeave(4) - UserData::kExpPerSale;
         user().AddStoreExp();
         Step(20);
         energy = user().energy;
         money = user().money;
       },
       "LevelUpPanel/Panel/Content/BtnX2", [&] { return user().energy == energy + 12 && user().money == money + 60; }},
      {"free cash",
       [&] {
         hud().suggestPanel->ShowCash("order");
         Step(30);
         money = user().money;
       },
       "SuggestPanel/MoneyContent/BtnVideo", [&] { return user().money > money; }},
      {"free energy",
       [&] {
         hud().suggestPanel->ShowEnergy("skip_delivery");
         Step(30);
         energy = user().energy;
       },
       "SuggestPanel/EnergyContent/BtnVideo", [&] { return user().energy > energy; }},
      {"renaming the store",
       [&] {
         // The level-up queued the review request; it is closed first.
         if (Visible("ReviewPopup")) {
           ASSERT_TRUE(Tap("ReviewPopup/Panel/BtnClose"));
         }
         Step(30);
         ASSERT_TRUE(Tap("BtnSetName"));
         Step(20);
         Type("SetNamePopup/Panel/NameField", "Corner Shop");
       },
       // The new name is on the board over the door at once, outside and in.
       "SetNamePopup/Panel/BtnConfirm",
       [this] {
         const auto sign = [this](const char* side) {
           auto* node = scene().Find(std::string("Store/Walls/DoorLintel/") + side);
           return node ? node->GetComponent<engine::Label>()->text : std::string("(no sign)");
         };
         return PlayerDataPref::StoreName() == "Corner Shop" && sign("NameOutside") == "Corner Shop" &&
                sign("NameInside") == "Corner Shop";
       }},
      {"free cash in the shop",
       [&] {
         ASSERT_TRUE(Tap("BtnAddCash"));
         Step(30);
         money = user().money;
       },
       "Computer/MainContent/Pages/ShopPage/Offers/FreeCash/BtnWatch", [&] { return user().money == money + 100; }},
      {"free energy in the shop", [&] { energy = user().energy; },
       "Computer/MainContent/Pages/ShopPage/Offers/FreeEnergy/BtnWatch", [&] { return user().energy == energy + 10; }},
  };
  int64_t granted = 0;
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.what);
    ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 60 * 30));
    o.open();
    ASSERT_TRUE(Tap(o.button));
    ASSERT_TRUE(StepUntil([this] { return VideoOnScreen(); }, 10));
    Step(60 * 5);
    EXPECT_FALSE(o.paid()) << "nothing while it plays";
    ASSERT_TRUE(StepUntil([this] { return !VideoOnScreen(); }, 60 * 20));
    Step(2);
    EXPECT_TRUE(o.paid());
    EXPECT_EQ(AdsManager::Stats().rewardsGranted, ++granted) << "paid once";
    Step(60);
    EXPECT_EQ(AdsManager::Stats().rewardsGranted, granted);
  }
  EXPECT_EQ(AdsManager::Stats().rewardedShown, granted);
}

}  // namespace
}  // namespace grocer::testing
