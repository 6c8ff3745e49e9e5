// Delivery in the real scene: the countdown of the head line with the double-speed factor, the
// boxes dropped a tenth of a second apart, a new order restarting the head, skipping by energy,
// the HUD's panel, the reward box, and the saved queue across a restart.
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"
#include "src/core/CardItem.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/hud/TimeScaleController.h"
#include "src/hud/UIController.h"
#include "tests/support/GameplayScene.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

// Looks the product up afresh on each call. The tests compare the returned pointer by identity
// with what boxes and queue lines hold, so a restart test asks again after the new engine is up.
const ProductSOData* Product(const char* name) {
  return ItemDataList::Instance()->GetItemDataByName(name);
}

class DeliveryTest : public grocer::testing::GameplayTest {
 protected:
  void SetUp() override {
    // A failed ASSERT here leaves SetUp with a fatal failure, and gtest then skips the test body,
    // so the accessors below are not used on a scene that did not load.
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  DeliveryManager& delivery() { return *DeliveryManager::instance(); }
  // Counts every box the loader knows, whatever brought it there. Tests that start with an unknown
  // number of boxes take a count first and compare against it.
  size_t Boxes() { return gm().boxLoader->Boxes().size(); }
  bool PanelShown() { return delivery().deliveryView->activeSelf(); }
  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
};

TEST_F(DeliveryTest, LinesArriveInTurnAndTheirBoxesDropATenthApart) {
  // Corn flakes take 30 s, chicken 60 s.
  const ProductSOData* flakes = Product("CornFlakes");
  const ProductSOData* chicken = Product("ChickenBreast");
  // The frame counts below are worked out from these two times, so a changed catalogue stops the
  // test here with a clear cause.
  ASSERT_EQ(flakes->deliveryTime, 30);
  ASSERT_EQ(chicken->deliveryTime, 60);
  EXPECT_FALSE(PanelShown());
  delivery().SetupADelivery({});
  EXPECT_FALSE(delivery().hasItem) << "an empty order changes nothing";
  delivery().SetupADelivery({{flakes, 3}, {chicken, 1}});
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(delivery().targetTime, 30);
  EXPECT_EQ(delivery().energyCost->text, std::to_string(flakes->energyCost));
  // Sixty frames make one second of game time: 600 frames take 10 s off the 30 and leave "00:20".
  Step(60 * 10);
  EXPECT_EQ(delivery().textTimeCount->text, "00:20");
  // With the 600 frames above this makes 1795, five short of the 1800 that 30 s need, so no box
  // may have dropped yet.
  Step(60 * 20 - 5);
  EXPECT_EQ(Boxes(), 0u);
  std::vector<double> dropped;
  // The predicate notes the clock whenever the box count has grown. Its inner loop gives two boxes
  // found in the same frame the same time, which would then fail the tenth-of-a-second checks. The
  // limit of 120 frames is 2 s, ample for the 0.2 s between the first and third box.
  StepUntil(
      [&] {
        while (dropped.size() < Boxes()) dropped.push_back(engine->time().time());
        return dropped.size() >= 3;
      },
      120);
  ASSERT_EQ(dropped.size(), 3u);
  // The allowance of 0.05 s is three frames, which leaves room for the frame already run in SetUp.
  EXPECT_NEAR(dropped[0], 30, 0.05);
  EXPECT_NEAR(dropped[1] - dropped[0], 0.1, 0.02);
  EXPECT_NEAR(dropped[2] - dropped[1], 0.1, 0.02);
  EXPECT_EQ(hud().recentMessages.back().key, "_shipSuccess");
  EXPECT_EQ(hud().recentMessages.back().colour, engine::Colour(0, 1, 0, 1));
  // All the boxes so far must be corn flakes: the chicken line behind them has not started
  // dropping anything.
  for (CardBox* box : gm().boxLoader->Boxes()) {
    EXPECT_EQ(box->ItemData(), flakes);
    EXPECT_EQ(box->UnitCount(), flakes->packageSize);
    EXPECT_FALSE(box->isReward);
    EXPECT_LE(glm::distance(box->node().position(), delivery().spawnPosition->position()), 0.9f);
  }
  ASSERT_EQ(delivery().listDeliveryItems.size(), 1u);
  EXPECT_TRUE(delivery().hasItem);
  EXPECT_NEAR(delivery().targetTime, 60, 0.2) << "the next line counts down from its full time";
  EXPECT_TRUE(PanelShown());
  // One second more than the chicken's 60 s. Its single box joins the three of corn flakes, which
  // gives 4.
  Step(60 * 61);
  EXPECT_EQ(Boxes(), 4u);
  EXPECT_FALSE(PanelShown()) << "hidden once the queue is empty";
  EXPECT_FALSE(delivery().hasItem);
}

TEST_F(DeliveryTest, DoubleSpeedHalvesTheCountdownAndStoppedTimeHoldsIt) {
  MainUI::TimeScaleController::instance()->gameSpeed = 2;
  delivery().SetupADelivery({{Product("ChickenBreast"), 1}});
  // At factor 2 each real second takes 2 s off the countdown. These 1790 frames take off about
  // 59.7 s of the 60, and the 20 frames that follow carry it past zero.
  Step(60 * 30 - 10);
  EXPECT_EQ(Boxes(), 0u);
  Step(20);
  EXPECT_EQ(Boxes(), 1u) << "a 60 s delivery in 30 s";

  // The queue is empty again, so this order starts from a full 60 s. The speed factor is still 2,
  // which shows that doubling a stopped clock adds nothing.
  delivery().SetupADelivery({{Product("ChickenBreast"), 1}});
  engine->time().SetTimeScale(0);
  Step(60 * 40);
  EXPECT_FLOAT_EQ(delivery().targetTime, 60) << "stands still while game time is stopped";
  engine->time().SetTimeScale(1);
}

TEST_F(DeliveryTest, ANewOrderRestartsTheHeadsCountdown) {
  delivery().SetupADelivery({{Product("CornFlakes"), 1}});
  Step(60 * 20);
  EXPECT_NEAR(delivery().targetTime, 10, 0.05);
  delivery().SetupADelivery({{Product("Spaghetti"), 2}});
  // The countdown stood at about 10 s and is back at the corn flakes' full 30 s. The new line is
  // added to the queue, which now holds 2, and does not replace the one under way.
  EXPECT_FLOAT_EQ(delivery().targetTime, 30);
  EXPECT_EQ(delivery().listDeliveryItems.size(), 2u);
}

TEST_F(DeliveryTest, SkippingCostsEnergyOrSuggestsGettingSome) {
  // A reference to the live player record: energy set through it is what the skip button checks,
  // and what the button takes away is read back through it.
  UserData& user = PlayerDataPref::userData();
  const ProductSOData* chicken = Product("ChickenBreast");
  delivery().SetupADelivery({{chicken, 1}});
  // One unit below the price, the closest case that must still be refused.
  user.energy = chicken->energyCost - 1;
  // Press returning true only says that the button took the press. Whether the skip went through
  // shows in the energy and the countdown.
  ASSERT_TRUE(engine->RequireService<engine::UiEventSystem>().Press("HUD/DeliveryView/BtnSkipDelivery"));
  EXPECT_EQ(hud().suggestionShown, "out_of_energy_skip_delivery");
  EXPECT_EQ(user.energy, chicken->energyCost - 1);
  Step();
  // Only a frame has passed, so a refused skip leaves more than 59 of the 60 s. A skip that took
  // effect without payment would fail here.
  EXPECT_GT(delivery().targetTime, 59);

  user.energy = 20;
  ASSERT_TRUE(engine->RequireService<engine::UiEventSystem>().Press("HUD/DeliveryView/BtnSkipDelivery"));
  // The energy is taken during the press itself, while the box drops in the frame after it, hence
  // the Step between the two checks.
  EXPECT_EQ(user.energy, 20 - chicken->energyCost);
  Step();
  EXPECT_EQ(Boxes(), 1u) << "delivered in the next frame";
  EXPECT_FALSE(PanelShown()) << "that was the last line";

  // An item that names no skip price costs 5.
  ProductSOData free = *Product("Spaghetti");
  // The change is made to a local copy, so the catalogue's own Spaghetti keeps its price for the
  // rest of the test.
  free.energyCost = 0;
  delivery().SetupADelivery({{&free, 1}});
  Step();
  EXPECT_FLOAT_EQ(delivery().currentE, 5);
  EXPECT_EQ(delivery().energyCost->text, "5");
  // Calls the button's handler directly. The expected energy is what is left of 20 after both
  // skips, the chicken's price and then 5.
  delivery().OnSkipEnergyClick();
  EXPECT_EQ(user.energy, 20 - chicken->energyCost - 5);
}

TEST_F(DeliveryTest, ARewardBoxIsOfferedOnceUntilItGoes) {
  const size_t before = Boxes();
  delivery().SpawnBoxReward();
  ASSERT_EQ(Boxes(), before + 1);
  CardBox* reward = gm().boxLoader->Boxes().back();
  EXPECT_TRUE(reward->isReward);
  EXPECT_FLOAT_EQ(reward->rewardTime, DeliveryManager::kRewardBoxSeconds);
  EXPECT_TRUE(delivery().haveRewardBox);
  EXPECT_EQ(hud().recentMessages.back().key, "_haveNewReward");
  // Only the starting licence is owned: the first shelf product of the next licence.
  const LicenseSOData* next = ItemDataList::Instance()->listLicense[1];
  const ProductSOData* firstShelfProduct = nullptr;
  // Items are taken in the licence's own order and those displayed elsewhere than on a shelf are
  // passed over, so the expected product is the first match and not simply the first item.
  for (const ProductSOData* p : next->items)
    if (p->display == DISPLAY_POSITION::Shelf) {
      firstShelfProduct = p;
      break;
    }
  EXPECT_EQ(reward->ItemData(), firstShelfProduct);
  // The flag checked above is still set, so this call must leave the number of boxes as it was.
  delivery().SpawnBoxReward();
  EXPECT_EQ(Boxes(), before + 1) << "a second purchase while one waits offers nothing";
}

TEST_F(DeliveryTest, TheQueueSurvivesARestartAndBadSavedLinesAreDropped) {
  grocer::testing::TempDir dir;
  StartOn(dir.path());
  delivery().SetupADelivery({{Product("CornFlakes"), 2}, {Product("ChickenBreast"), 1}});
  // 18 of the corn flakes' 30 s pass before the quit, so 12 should be left after the restart.
  Step(60 * 18);
  QuitEngine();
  StartOn(dir.path());
  ASSERT_EQ(delivery().listDeliveryItems.size(), 2u);
  EXPECT_EQ(delivery().listDeliveryItems[0].item, Product("CornFlakes"));
  EXPECT_EQ(delivery().listDeliveryItems[0].count, 2);
  EXPECT_NEAR(delivery().targetTime, 12, 0.1) << "the head keeps its time left";
  EXPECT_TRUE(PanelShown());

  // A line whose product the catalogue no longer has is dropped, and said so.
  engine->prefs().SetString("DeliveryData", R"({"currentTime":5,"cardItems":[{"item":{"instanceID":99999},"count":3},)"
                                            R"({"item":{"instanceID":1004},"count":1}]})");
  // Writes the edited record out before the engine is dropped, so that the next start on this
  // folder reads it.
  engine->prefs().Flush();
  {
    // Capturing begins before the restart, because the message is logged while the saved queue is
    // being loaded.
    grocer::testing::LogCapture log;
    // The engine is dropped without QuitEngine, which saves the running queue and would replace
    // the record just written by hand.
    engine.reset();
    StartOn(dir.path());
    EXPECT_TRUE(log.Contains("DeliveryData")) << "the dropped line is logged";
  }
  ASSERT_EQ(delivery().listDeliveryItems.size(), 1u);
  EXPECT_EQ(delivery().listDeliveryItems[0].item, Product("Spaghetti"));
  // The saved 5 s belonged to the dropped line. They pass to the line that is now the head, which
  // does not start from its own full time.
  EXPECT_NEAR(delivery().targetTime, 5, 0.1);

  // One whose time ran out as the game was saved (it quit in the frame the countdown ended) is
  // delivered at once: its boxes drop and the line behind it counts down in turn.
  for (const char* time : {"0", "-3"}) {
    // Both lines hold the same product but differ in count, 2 and 1, so the number of boxes tells
    // which line was delivered.
    engine->prefs().SetString("DeliveryData", std::string(R"({"currentTime":)") + time +
                                                  R"(,"cardItems":[{"item":{"instanceID":1004},"count":2},)"
                                                  R"({"item":{"instanceID":1004},"count":1}]})");
    engine->prefs().SetString("SaveCardBoard", "");
    engine->prefs().Flush();
    engine.reset();
    StartOn(dir.path());
    // Half a second is long enough for two boxes a tenth apart, and it is also the 0.5 s
    // subtracted from the second line's time below.
    Step(30);
    EXPECT_EQ(Boxes(), 2u) << time << ": the paid boxes arrive";
    ASSERT_EQ(delivery().listDeliveryItems.size(), 1u) << time;
    EXPECT_NEAR(delivery().targetTime, Product("Spaghetti")->deliveryTime - 0.5f, 0.1f) << time;
    EXPECT_TRUE(PanelShown());
  }
}

}  // namespace
