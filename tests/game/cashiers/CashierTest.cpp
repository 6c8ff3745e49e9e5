// Hired cashiers on the real scene: candidates and their spots, the hire popup's terms and
// refusals, the work time, the automatic sale behind the counter and leaving after it.
#include <gtest/gtest.h>

#include <set>

#include "engine/locale/Localization.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "sdk/ads/AdSandbox.h"
#include "sdk/ads/TestAdPresenter.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/customers/SalesTotals.h"
#include "src/tern_library/ads/AdsManager.h"
#include "tests/support/CashierScene.h"

namespace {

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;
using Tern_Library::NET::AdsManager;

// Plays the hiring of cashiers on the loaded scene, from the candidates walking in to a hired one
// leaving. Tests buy the hiring service, wait for three candidates to stand at their spots and
// pick one by its price. They hire it through the popup's buttons and step the engine until a walk
// or a sale is over. A hire touches several places at once, so the checks compare the candidate's
// state, the counter, the saved records and the player's money and energy.
class CashierTest : public grocer::testing::CashierSceneTest {
 protected:
  void SetUp() override {
    // The override is static and outlives a test, so it is cleared here and again in TearDown. A
    // reward left ready by one test would otherwise leak into the next.
    AdsManager::SetRewardedReadyForTesting(false);
    Load();
    user().money = 500;
    user().energy = 50;
  }
  void TearDown() override { AdsManager::SetRewardedReadyForTesting(false); }

  /// A paid candidate hired through the popup for the first free counter, standing behind it.
  Business& WorkingCashier() {
    BuyHiring();
    EXPECT_TRUE(WaitForCandidates(3));
    Business* b = CandidatePriced(60);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(b);
    HireForMoney(*b);
    EXPECT_TRUE(WaitAtCounter(*b));
    return *b;
  }
};

TEST_F(CashierTest, CandidatesComeOnlyWithTheServiceAndTopUpToThree) {
  // Asks for a spawn directly, so the empty result comes from the missing service and not from a
  // spawn that was never tried.
  controller().CheckSpawn();
  Step(60);
  EXPECT_TRUE(Candidates().empty()) << "no candidates before the hiring service is bought";

  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  // Called with all three spots taken: a further check must not add a fourth candidate.
  controller().CheckSpawn();
  const auto candidates = Candidates();
  ASSERT_EQ(candidates.size(), 3u) << "never more than three";
  std::set<const CashierSOData*> personas;
  for (size_t i = 0; i < candidates.size(); ++i) {
    Business* b = candidates[i];
    personas.insert(b->dataSO);
    // The terms belong to the spot, not to the person: whoever stands there takes over its price
    // and work time. That is why the tests can find a candidate by price.
    const EndPosCashier& spot = *controller().Spot(b->endPos);
    EXPECT_TRUE(spot.active);
    EXPECT_EQ(b->price, spot.price);
    EXPECT_EQ(b->maxTime, spot.time);
    EXPECT_FALSE(b->cashierData) << "a candidate has no record";
    EXPECT_LT(glm::distance(b->node().position(), spot.pos->position()), Business::kArrival);
  }
  // The set drops duplicates, so a size of three means no persona was used twice.
  EXPECT_EQ(personas.size(), 3u) << "three different people";
  EXPECT_TRUE(records().empty());

  // Hiring one brings a replacement while a counter is free; taking the last counter sends
  // everyone away, and they go back to the pool at their start points.
  Business* first = CandidatePriced(60);
  ASSERT_TRUE(first);
  HireForMoney(*first);
  EXPECT_EQ(checkout(1).state, Checkout::STATE::AUTO) << "the counter is taken at once";
  EXPECT_EQ(checkout(1).CurrentCashier.get(), first);
  // Taken right after the hire with no wait between: the replacement already counts as a candidate
  // while it still has to walk in.
  const auto afterHire = Candidates();
  EXPECT_EQ(afterHire.size(), 3u);
  EXPECT_EQ(std::count(afterHire.begin(), afterHire.end(), first), 0);
  // Waits for the replacement to arrive before the next hire.
  ASSERT_TRUE(WaitForCandidates(3));
  Business* second = CandidatePriced(80);
  ASSERT_TRUE(second);
  HireForMoney(*second);
  EXPECT_EQ(checkout(2).state, Checkout::STATE::AUTO);
  // The rejected candidates still count while they walk home, and the list empties only once they
  // are back in the pool.
  for (Business* b : Candidates()) EXPECT_EQ(b->state, Business::State::Back);
  ASSERT_TRUE(StepUntil([&] { return Candidates().empty(); }, kWalkFrames * 2));
  EXPECT_EQ(controller().CashiersWorking(), 2);
  EXPECT_EQ(records().size(), 2u);
  controller().CheckSpawn();
  EXPECT_TRUE(Candidates().empty()) << "no counter is free";
}

TEST_F(CashierTest, PopupPriceFollowsTheEnergyChosen) {
  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  Business* b = CandidatePriced(60);
  ASSERT_TRUE(b);
  OpenPopupFor(*b);
  EXPECT_EQ(player().state, Character::Player::STATE::LOCK);
  EXPECT_EQ(popup().cashierName->text, b->dataSO->cashierName);
  EXPECT_EQ(popup().avatar->sprite, b->dataSO->avatar);
  auto& texts = engine->RequireService<engine::Localization>();
  // Checks that every localized text in the popup uses a key the tables know, as a missing one
  // would only show on screen.
  for (auto* t : popup().node().GetComponentsInChildren<MainUI::TextLocalizedChange>(true))
    EXPECT_TRUE(texts.Has(t->currentKey)) << t->currentKey;
  popup().priceSlider->SetValue(7);  // the slider's wired call
  EXPECT_EQ(popup().energyCost, 7);
  // The price falls by 9.8 for each point of energy: 60 at 5 energy, so 60 - 2 * 9.8 = 40.4 at 7.
  EXPECT_NEAR(popup().currentPrice, 40.4f, 1e-4);
  // Back to 5 energy, the point the table below starts from.
  popup().priceSlider->SetValue(5);
  const std::string base = "HUD/HireCashierPopup/Content/Consumable/";
  struct Case {
    const char* button;
    int presses;
    float energy;
    float price;
  };
  // The cases build on each other: 5 + 3 = 8, then 8 - 5 = 3. Five more presses down stop at 1,
  // and twenty up stop at 10. The prices follow the same 9.8 per energy, for example 60 + 2 * 9.8
  // = 79.6 at 3.
  for (const Case& c : {Case{nullptr, 0, 5, 60}, Case{"BtnPlus", 3, 8, 30.6f}, Case{"BtnMinus", 5, 3, 79.6f},
                        Case{"BtnMinus", 5, 1, 99.2f}, Case{"BtnPlus", 20, 10, 11}}) {
    // The first case has no button and no presses, so its null name is never added to the path.
    for (int i = 0; i < c.presses; ++i) PressUi(base + c.button);
    EXPECT_EQ(popup().energyCost, c.energy);
    EXPECT_NEAR(popup().currentPrice, c.price, 1e-4) << c.energy << " energy";
    EXPECT_EQ(popup().txtEnergyCost->text, std::to_string(static_cast<int>(c.energy)));
  }
  // The last case left the energy at 10, so seven presses down bring it to 3.
  for (int i = 0; i < 7; ++i) PressUi(base + "BtnMinus");
  ASSERT_EQ(popup().energyCost, 3);
  const float money = user().money;
  const int energy = user().energy;
  PressUi(base + "BtnHire");
  // Both costs shown in the popup are charged together: 79.6 in money and the 3 energy chosen.
  EXPECT_NEAR(user().money, money - 79.6f, 1e-3);
  EXPECT_EQ(user().energy, energy - 3);
  EXPECT_FALSE(popup().shown());
  EXPECT_EQ(player().state, Character::Player::STATE::IDLE);
  EXPECT_EQ(b->state, Business::State::Checkout);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0]->cashierName, b->dataSO->cashierName);
  // Both counters are free, and the first one is taken.
  EXPECT_EQ(records()[0]->checkoutTableId, 1);
  EXPECT_EQ(records()[0]->timeLeft, 3) << "the work time offered is the one hired";
}

TEST_F(CashierTest, AFreeCandidateNeedsAVideoAndRejectingSendsItAway) {
  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  Business* free = CandidatePriced(0);
  ASSERT_TRUE(free);
  OpenPopupFor(*free);
  // A price of 0 swaps the popup's content: the reward part with the video button replaces the
  // part that takes money and energy.
  EXPECT_EQ(popup().txtPrice->text, "FREE");
  EXPECT_FALSE(popup().consumableObject->activeSelf());
  EXPECT_TRUE(popup().rewardObject->activeSelf());
  PressUi("HUD/HireCashierPopup/Content/Reward/BtnWatch");
  // SetUp marked rewarded videos as not ready, so the press only brings a message and leaves the
  // offer open.
  EXPECT_EQ(hud().recentMessages.back().key, "_rewardLoadFail");
  EXPECT_EQ(checkout(1).state, Checkout::STATE::NONE) << "no video, no cashier";
  EXPECT_TRUE(popup().shown());

  // With the override on, the press grants the reward at once, so the hire is complete without a
  // step.
  AdsManager::SetRewardedReadyForTesting(true);
  const float money = user().money;
  PressUi("HUD/HireCashierPopup/Content/Reward/BtnWatch");
  EXPECT_EQ(free->state, Business::State::Checkout);
  EXPECT_EQ(checkout(1).CurrentCashier.get(), free);
  EXPECT_EQ(user().money, money);
  EXPECT_FALSE(popup().shown());

  ASSERT_TRUE(WaitForCandidates(3));
  Business* other = CandidatePriced(80);
  ASSERT_TRUE(other);
  OpenPopupFor(*other);
  PressUi("HUD/HireCashierPopup/Content/BtnReject");
  EXPECT_FALSE(popup().shown());
  EXPECT_EQ(player().state, Character::Player::STATE::IDLE);
  EXPECT_EQ(other->state, Business::State::Back);
  EXPECT_EQ(checkout(2).state, Checkout::STATE::NONE);
  // Home again it goes back to the pool, and its spot takes the next candidate.
  ASSERT_TRUE(StepUntil([&] { return other->state != Business::State::Back; }, kWalkFrames));
  EXPECT_TRUE(WaitForCandidates(3));
}

TEST_F(CashierTest, HiringWithoutAFreeCounterOrTheMoneyDoesNothing) {
  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  Business* b = CandidatePriced(60);
  ASSERT_TRUE(b);
  OpenPopupFor(*b);
  const std::string hire = "HUD/HireCashierPopup/Content/Consumable/BtnHire";
  // What each refusal at a free counter must leave alone: the candidate waits, the popup stays
  // open, and neither a record nor a counter is taken.
  auto unchanged = [&](const char* why) {
    EXPECT_EQ(b->state, Business::State::Waiting) << why;
    EXPECT_TRUE(popup().shown()) << why;
    EXPECT_TRUE(records().empty()) << why;
    EXPECT_EQ(checkout(1).state, Checkout::STATE::NONE) << why;
  };
  // One dollar below the price of 60, with plenty of energy, so only the money can be the reason.
  user().money = 59;
  PressUi(hire);
  EXPECT_EQ(user().money, 59);
  unchanged("too little money");

  user().money = 500;
  // One below the 5 energy that goes with a price of 60, now with enough money.
  user().energy = 4;
  PressUi(hire);
  EXPECT_EQ(user().energy, 4);
  unchanged("too little energy");

  user().energy = 50;
  // Both counters busy: the player at one, a hired cashier's at the other.
  checkout(1).state = Checkout::STATE::GET_PRODUCT;
  // Money and energy are sufficient again, which leaves the missing counter as the only reason to
  // refuse.
  checkout(2).state = Checkout::STATE::AUTO;
  PressUi(hire);
  EXPECT_EQ(user().money, 500);
  EXPECT_EQ(user().energy, 50);
  // The shared check cannot be used here, as it expects counter 1 to be free and this case has
  // just occupied it.
  EXPECT_EQ(b->state, Business::State::Waiting);
  EXPECT_TRUE(popup().shown());
  EXPECT_TRUE(records().empty());

  // Closing differs from rejecting: the popup goes and the player is unlocked, but the candidate
  // does not walk home.
  PressUi("HUD/HireCashierPopup/Content/BtnClose");
  EXPECT_FALSE(popup().shown());
  EXPECT_EQ(player().state, Character::Player::STATE::IDLE);
  EXPECT_EQ(b->state, Business::State::Waiting) << "closing keeps the candidate waiting";
}

TEST_F(CashierTest, WorkTimeRunsOnlyBehindTheCounterWhileTheStoreIsOpen) {
  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  Business* b = CandidatePriced(60);
  ASSERT_TRUE(b);
  OpenStore();
  HireForMoney(*b);
  ASSERT_TRUE(b->cashierData);
  // Read right after the hire, before the walk, so time lost on the way would show.
  const float hired = b->cashierData->timeLeft;
  ASSERT_TRUE(StepUntil([&] { return b->state != Business::State::Checkout; }, kWalkFrames));
  ASSERT_EQ(b->state, Business::State::ConfirmCheckout);
  // Work time runs at the speed of the day clock: each second of game time takes this much off the
  // time left.
  const float rate = gm().dayNightCycle->timeSpeed;
  // The physics step it arrives in is its first of work.
  EXPECT_NEAR(b->cashierData->timeLeft, hired, rate * engine->time().fixedDeltaTime() * 1.01f) << "walking is not work";

  float before = b->cashierData->timeLeft;
  Step(600);
  // 600 steps of 1/60 s are ten seconds.
  EXPECT_NEAR(b->cashierData->timeLeft, before - 10 * rate, 1e-3) << "ten seconds of open store";

  // The board button toggles the store, which was open, to closed.
  PressUi("HUD/DefaultButtons/BtnChangeBoardStore");
  ASSERT_EQ(gm().storeStatus->status, StoreStatus::STATUS::CLOSE);
  before = b->cashierData->timeLeft;
  Step(600);
  // Compared exactly, because nothing at all may be subtracted while the store is closed.
  EXPECT_EQ(b->cashierData->timeLeft, before) << "a closed store pays nobody";
  EXPECT_EQ(b->state, Business::State::ConfirmCheckout);
  EXPECT_EQ(controller().CashiersWorking(), 1);
}

TEST_F(CashierTest, SalesWaitForTheCashierAndRunOnTheCountersTimers) {
  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  Business* b = CandidatePriced(60);
  ASSERT_TRUE(b);
  HireForMoney(*b);
  Checkout& c = checkout(1);
  Customer* customer = CustomerAtCounter(c, {{"Spaghetti", 2}, {"PotatoChips", 1}});
  ASSERT_TRUE(StepUntil([&] { return c.isReadyCheckout; }, 600));
  // Guards the setup: if the cashier had already arrived, the test would not show that a ready
  // sale waits for it.
  ASSERT_EQ(b->state, Business::State::Checkout) << "the cashier is still on its way";
  Step(30);
  EXPECT_FALSE(c.autoSaleRunning()) << "nobody behind the counter yet";

  ASSERT_TRUE(WaitAtCounter(*b));
  Step();
  ASSERT_TRUE(c.autoSaleRunning()) << "starts on arrival";
  EXPECT_TRUE(c.blockWave->activeSelf());
  const double started = engine->time().time();
  const float money = user().money;
  // The bill uses the tag prices, two packs of one product and one of the other, three items in
  // all.
  const float bill = 2 * Product("Spaghetti")->GetTagPrice() + Product("PotatoChips")->GetTagPrice();
  ASSERT_TRUE(StepUntil([&] { return !c.autoSaleRunning(); }, 60 * 20));
  // The sale is a chain of timers, one of them run per item: 1.8 + 3 * 0.65 + 2 + 2 = 7.75 s. The
  // tolerance of 0.05 s is three steps.
  EXPECT_NEAR(engine->time().time() - started, 1.8 + 3 * 0.65 + 2 + 2, 0.05);
  EXPECT_NEAR(user().money, money + bill, 1e-4);
  EXPECT_EQ(customer->status, Customer::STATUS::PAY_DONE);
  EXPECT_EQ(b->state, Business::State::ConfirmCheckout) << "time left: keeps working";
}

TEST_F(CashierTest, ACashierFinishesTheSaleInHandBeforeLeaving) {
  Business& b = WorkingCashier();
  Checkout& c = checkout(1);
  Customer* customer = CustomerAtCounter(c, {{"Spaghetti", 3}});
  ASSERT_TRUE(StepUntil([&] { return c.autoSaleRunning(); }, 600));
  // One second into a sale of three items, which lasts 7.75 s, so the shift surely ends while it
  // is running.
  Step(60);
  b.cashierData->timeLeft = 0;  // the shift ends in the middle of the sale
  // Stops at whichever comes first, the end of the sale or the cashier leaving. A cashier that
  // left early would stop the wait with an unpaid customer and fail the next check.
  ASSERT_TRUE(StepUntil([&] { return !c.autoSaleRunning() || b.state != Business::State::ConfirmCheckout; }, 60 * 20));
  EXPECT_EQ(customer->status, Customer::STATUS::PAY_DONE) << "the sale was finished";
  EXPECT_EQ(SalesTotals::Of(*engine).customersServed, 1);
  Step(2);
  EXPECT_EQ(b.state, Business::State::Back) << "then it leaves";
  // Leaving undoes the hire on all sides: the counter is free, its cashier is cleared and the
  // record is gone.
  EXPECT_EQ(c.state, Checkout::STATE::NONE);
  EXPECT_FALSE(c.CurrentCashier);
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(controller().CashiersWorking(), 0);
  ASSERT_TRUE(StepUntil([&] { return !b.node().activeSelf(); }, kWalkFrames));
  EXPECT_EQ(b.state, Business::State::None) << "back in the pool";
  // Pooled cashiers keep their agent switched off.
  EXPECT_FALSE(b.agent->enabled());
}

// The free candidate hired through a real test video of the sandbox, on the game's own profile and
// documents: closed early it hires nobody, watched to the end it hires once.
class FreeCashierVideoTest : public grocer::testing::CashierSceneTest {
 protected:
  void SetUp() override {
    // The sandbox is set up and the ads are preloaded before the scene loads. A failed preload
    // returns here, so Load is not reached.
    sdk::AdSandbox::Of(*engine).SetLockstep(true);
    ASSERT_TRUE(AdsManager::Preload());
    Load();
  }
  bool VideoOnScreen() { return sdk::TestAdPresenter::Require(*engine)->fullscreenPanel() != nullptr; }
  // Waits up to 30 s of game time for a video to be ready, then allows ten steps for it to appear.
  // An ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
  // test as well.
  void Watch() {
    ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 60 * 30));
    PressUi("HUD/HireCashierPopup/Content/Reward/BtnWatch");
    ASSERT_TRUE(StepUntil([this] { return VideoOnScreen(); }, 10));
  }
};

TEST_F(FreeCashierVideoTest, ClosedEarlyHiresNobodyAndWatchedToTheEndHiresOnce) {
  BuyHiring();
  ASSERT_TRUE(WaitForCandidates(3));
  Business* free = CandidatePriced(0);
  ASSERT_TRUE(free);
  OpenPopupFor(*free);
  const float money = user().money;
  const int energy = user().energy;

  ASSERT_NO_FATAL_FAILURE(Watch());
  Step(60);
  PressUi("TestAds/TestAdFullscreen/BtnClose");
  // Three more seconds give a late reward the chance to show up before the candidate is checked.
  Step(60 * 3);
  EXPECT_FALSE(VideoOnScreen());
  EXPECT_EQ(free->state, Business::State::Waiting) << "no reward, no cashier";
  EXPECT_EQ(checkout(1).state, Checkout::STATE::NONE);
  EXPECT_TRUE(popup().shown()) << "the offer stays open";

  // The first video is used up, so Watch waits again until another one is ready.
  ASSERT_NO_FATAL_FAILURE(Watch());
  Step(60 * 5);
  // The reward belongs to the end of the video, so the hire must not happen five seconds in.
  EXPECT_EQ(free->state, Business::State::Waiting) << "nothing while it plays";
  ASSERT_TRUE(StepUntil([this] { return !VideoOnScreen(); }, 60 * 20));
  Step(2);
  EXPECT_EQ(free->state, Business::State::Checkout);
  EXPECT_EQ(checkout(1).CurrentCashier.get(), free);
  EXPECT_EQ(records().size(), 1u);
  EXPECT_FALSE(popup().shown());
  EXPECT_EQ(user().money, money);
  EXPECT_EQ(user().energy, energy);
  // Two videos were shown but only the one watched to its end paid out, matching the single
  // record.
  EXPECT_EQ(AdsManager::Stats().rewardsGranted, 1);
  EXPECT_EQ(AdsManager::Stats().rewardedShown, 2);
}

}  // namespace
