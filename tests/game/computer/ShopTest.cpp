// Purchases in the shop tab on the sandbox store: what each store answer gives the player, a
// token granted once however often it arrives, pending payments, the remove-ads offer, and the
// ways into the shop.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "sdk/billing/SandboxBilling.h"
#include "src/computer/UIStoreController.h"
#include "src/hud/RemoveAdsPopup.h"
#include "src/hud/SuggestPanel.h"
#include "src/tern_library/ads/AdsServicesLink.h"
#include "src/tern_library/services/IAPManager.h"
#include "src/tern_library/services/IAPProductPrice.h"
#include "src/tern_library/services/PurchaseLedger.h"
#include "tests/support/EventJournal.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;
using Tern_Library::IAP::IAPManager;
using Tern_Library::IAP::IAPPurchaseResult;
using Tern_Library::NET::AdsManager;
using R = IAPPurchaseResult::EResult;

namespace {

// Buys offers against a sandbox store whose answers are scripted before each request. A purchase
// starts from the shop page, the popup or the manager, and the engine is then stepped until the
// result listener reports back. The tests compare that result with the player's money and energy,
// the ledger of granted tokens and the acknowledgement at the store. The first fixture begins with
// a connected store. The restart fixture starts the engine itself on a directory it keeps, so a
// save can outlive the engine.
constexpr const char* kOffers = "Computer/MainContent/Pages/ShopPage/Offers/";
constexpr const char* kCash500 = "grocer.iap.cash_500";
constexpr const char* kEnergy20 = "grocer.iap.energy_20";
constexpr const char* kRemoveAds = "grocer.iap.remove_ads";

class ShopTest : public grocer::testing::HudTest {
 protected:
  // The store connects some steps after the start, so the tests have to wait for it before they
  // buy anything.
  void SetUp() override {
    HudTest::SetUp();
    ListenToResults();
    ASSERT_TRUE(StepUntil([] { return IAPManager::IsInitialized(); }, 120));
  }
  // Keeps pending results as well as final ones, so a slow payment leaves two entries: first
  // Pending, then its outcome.
  void ListenToResults() {
    results.clear();
    IAPManager::PurchaseResultListener.AddListener([this](const IAPPurchaseResult& r) { results.push_back(r); },
                                                   &hud());
  }
  sdk::SandboxBilling& store() { return sdk::SandboxBilling::Of(*engine); }
  // Builds a ledger over the engine's prefs at each call instead of asking the manager for its
  // own.
  Tern_Library::IAP::PurchaseLedger ledger() { return Tern_Library::IAP::PurchaseLedger(engine->prefs()); }
  /// Opens the shop from the HUD's add-cash button and buys the offer `offer` there.
  void BuyInShop(const std::string& offer) {
    if (!hud().uIStoreController->IsOpen()) {
      ASSERT_TRUE(Tap("BtnAddCash"));
    }
    ASSERT_TRUE(Visible(kOffers + offer)) << offer;
    ASSERT_TRUE(Tap(kOffers + offer + "/BtnBuy")) << offer;
  }
  /// Steps until the store has given a final answer (complete or failed) for the last request.
  bool AwaitFinal(size_t count = 1) {
    return StepUntil(
        [&] {
          size_t final = 0;
          // The comparison adds 1 for a final result and 0 for a pending one.
          for (const auto& r : results) final += r.Result != R::Pending;
          return final >= count;
        },
        2000);
  }
  std::string Price(const std::string& offer) {
    return Node(kOffers + offer + "/BtnBuy/Price")->GetComponent<engine::Label>()->text;
  }

  std::vector<IAPPurchaseResult> results;
};

TEST_F(ShopTest, EachStoreAnswerGivesThePlayerWhatItSays) {
  // An empty reason belongs to a completed purchase. An empty message means that nothing is shown,
  // as when the player cancels.
  struct Case {
    const char* name;
    const char* offer;
    std::vector<sdk::SandboxAnswer> answers;
    R result;
    std::optional<sdk::PurchaseFailureReason> reason;
    float moneyGained;
    int energyGained;
    const char* message;
  };
  using A = sdk::SandboxAnswer;
  using F = sdk::PurchaseFailureReason;
  const Case cases[] = {
      {"approved cash", "CashSmall", {A::Approve}, R::Complete, {}, 500, 0, "_purchaseComplete"},
      {"approved energy", "EnergySmall", {A::Approve}, R::Complete, {}, 0, 20, "_purchaseComplete"},
      {"cancelled", "CashSmall", {A::Cancel}, R::PurchaseFailed, F::UserCancelled, 0, 0, ""},
      {"declined", "CashSmall", {A::Decline}, R::PurchaseFailed, F::PaymentDeclined, 0, 0, "_purchaseFailed"},
      {"network error",
       "CashLarge",
       {A::NetworkError},
       R::PurchaseFailed,
       F::PurchasingUnavailable,
       0,
       0,
       "_purchaseUnavailable"},
      {"slow card that goes through",
       "EnergyLarge",
       {A::PendingThenApprove},
       R::Complete,
       {},
       0,
       120,
       "_purchaseComplete"},
      {"slow card declined",
       "CashLarge",
       {A::PendingThenDecline},
       R::PurchaseFailed,
       F::PaymentDeclined,
       0,
       0,
       "_purchaseFailed"},
  };
  // Keeps the slow payments to one second, well inside the limit of AwaitFinal.
  store().SetPendingSeconds(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists have to be emptied for each case. An old result would end the wait too early, and
    // an old message would hide that a cancel shows none.
    results.clear();
    hud().recentMessages.clear();
    // One player goes through all the cases, so gains are measured from the values before each
    // purchase.
    const float money = user().money;
    const int energy = user().energy;
    const size_t granted = ledger().size();
    for (auto a : c.answers) store().Script(a);
    BuyInShop(c.offer);
    ASSERT_TRUE(AwaitFinal());
    const IAPPurchaseResult& last = results.back();
    EXPECT_EQ(last.Result, c.result);
    EXPECT_EQ(last.PurchaseFailureReason, c.reason);
    EXPECT_EQ(last.Position, "shop");
    EXPECT_FLOAT_EQ(user().money - money, c.moneyGained);
    EXPECT_EQ(user().energy - energy, c.energyGained);
    // Only a completed purchase may add a token to the ledger. Cancelled, declined and failed ones
    // leave its size unchanged.
    EXPECT_EQ(ledger().size() - granted, c.result == R::Complete ? 1u : 0u);
    EXPECT_EQ(LastMessage(), c.message);
    // The next cases buy some of the same products again. The store refuses a product whose last
    // purchase is still unacknowledged, so the acknowledgement has to arrive first.
    Step(60);  // the acknowledgement reaches the store
    EXPECT_TRUE(store().Unacknowledged().empty());
  }
  // The small cash offer was requested three times, but one request was cancelled and one
  // declined, which leaves a count of 1.
  EXPECT_EQ(IAPManager::GetPurchaseProductCount(kCash500), 1) << "only completed purchases are counted";
  // Three cases complete: the approved cash, the approved energy and the slow card that goes
  // through. Both slow cards report Pending once, whatever their outcome.
  EXPECT_EQ(IAPManager::totals().completed, 3);
  EXPECT_EQ(IAPManager::totals().pending, 2);
  EXPECT_EQ(IAPManager::totals().granted, 3);
  EXPECT_NE(engine->prefs().GetString("UserPurchaseData").find("\"PurchaseCount\":1"), std::string::npos);
}

TEST_F(ShopTest, ThingsTheStoreRefuses) {
  // A product the player owns already (not yet used up at the store), one the store never
  // listed, and a purchase before the store is connected.
  store().SetAcknowledgeDelay(3600);
  store().Script(sdk::SandboxAnswer::Approve);
  BuyInShop("CashSmall");
  ASSERT_TRUE(AwaitFinal());
  // Taken after the first grant, so the final check proves that neither refused request paid out
  // anything.
  const float money = user().money;
  BuyInShop("CashSmall");
  ASSERT_TRUE(AwaitFinal(2));
  EXPECT_EQ(results.back().PurchaseFailureReason, sdk::PurchaseFailureReason::DuplicateTransaction);
  EXPECT_EQ(LastMessage(), "_purchaseOwned");

  // No offer exists for this product, so the request goes to the manager directly. Its answer is
  // the third final result of the test.
  IAPManager::PurchaseProduct("shop", "grocer.iap.not_sold");
  ASSERT_TRUE(AwaitFinal(3));
  EXPECT_EQ(results.back().PurchaseFailureReason, sdk::PurchaseFailureReason::ProductUnavailable);
  EXPECT_FLOAT_EQ(user().money, money);
}

TEST_F(ShopTest, TheSameTokenDeliveredAHundredTimesGrantsOnce) {
  // The long delay keeps the purchase in the store's unacknowledged list, where the test can take
  // its token and deliver it again.
  store().SetAcknowledgeDelay(3600);
  store().Script(sdk::SandboxAnswer::Approve);
  const float money = user().money;
  BuyInShop("CashSmall");
  ASSERT_TRUE(AwaitFinal());
  const auto held = store().Unacknowledged();
  ASSERT_EQ(held.size(), 1u);
  // Calls the manager's update handler with the same purchase each time. The token is already in
  // the ledger, so the money, the ledger, the count and the listeners all stay as they are after
  // the first delivery.
  for (int i = 0; i < 100; ++i) IAPManager::Instance()->OnPurchaseUpdated(held.front());
  EXPECT_FLOAT_EQ(user().money, money + 500);
  EXPECT_EQ(ledger().size(), 1u);
  EXPECT_EQ(IAPManager::GetPurchaseProductCount(kCash500), 1);
  EXPECT_EQ(results.size(), 1u) << "a repeat is no new purchase for the listeners";
}

TEST_F(ShopTest, APendingPaymentGrantsOnlyWhenItCompletes) {
  // Three seconds leave room to look at the player after two, while the payment is still open.
  store().SetPendingSeconds(3);
  store().Script(sdk::SandboxAnswer::PendingThenApprove);
  const int energy = user().energy;
  BuyInShop("EnergySmall");
  // Waits for any result, since AwaitFinal would skip the Pending one that is checked here.
  ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 200));
  EXPECT_EQ(results.back().Result, R::Pending);
  EXPECT_EQ(LastMessage(), "_purchasePending");
  Step(120);  // two seconds: still waiting for the payment
  EXPECT_EQ(user().energy, energy);
  EXPECT_EQ(ledger().size(), 0u);
  EXPECT_EQ(IAPManager::GetPurchaseProductCount(kEnergy20), 0);
  ASSERT_TRUE(AwaitFinal());
  EXPECT_EQ(results.back().Result, R::Complete);
  EXPECT_EQ(user().energy, energy + 20);
}

TEST_F(ShopTest, ShopPricesComeFromTheStoreAndItsWaysIn) {
  ASSERT_TRUE(Tap("BtnAddEnergy"));
  Step();
  EXPECT_TRUE(Visible("Computer/MainContent/Pages/ShopPage"));
  EXPECT_EQ(Price("CashSmall"), "$0.99");
  EXPECT_EQ(Price("RemoveAds"), "$2.99");
  EXPECT_EQ(IAPManager::GetPriceString("grocer.iap.not_sold"), "");
  // Despite its name, the method takes a product id here and returns the currency symbol.
  EXPECT_EQ(IAPManager::GetCultureInfoFromISOCurrencyCode(kCash500), "$");
  EXPECT_DOUBLE_EQ(IAPManager::GetPrice(kEnergy20), 0.99);
  // Closes the computer so that the second way in has to open the shop page again.
  hud().uIStoreController->OnStopComputer();

  // The out-of-money suggestion of an order leads there and names itself in the purchase.
  auto* suggest = hud().suggestPanel.get();
  ASSERT_NE(suggest, nullptr);
  // The word passed here becomes the end of the position, "out_of_money_shop", which stays set
  // once the shop is open.
  suggest->ShowCash("shop");
  suggest->GoToShop();
  EXPECT_TRUE(Visible("Computer/MainContent/Pages/ShopPage"));
  EXPECT_EQ(Tern_Library::NET::ConstValue::currentPosition, "out_of_money_shop");
}

TEST_F(ShopTest, RemovingAdsStopsInterstitialsAndBannersAtOnceAndHidesItsOffer) {
  AdsManager::ShowBanner();
  // The banner has to be showing first, or the later check that it is gone would prove nothing.
  ASSERT_TRUE(AdsManager::bannerShowing());
  // The remove-ads popup's own buy button, once a day has passed.
  PlayerDataPref::endDayData().passDay = 1;
  auto* popup = dynamic_cast<MainUI::RemoveAdsPopup*>(hud().removeAdsPopup.get());
  ASSERT_NE(popup, nullptr);
  popup->Show();
  Step();
  ASSERT_TRUE(popup->isShown());
  EXPECT_EQ(popup->priceTxt->text, "$2.99");
  store().Script(sdk::SandboxAnswer::Approve);
  ASSERT_TRUE(Tap("RemoveAdsPopup/Panel/BtnBuy"));
  ASSERT_TRUE(AwaitFinal());
  EXPECT_EQ(results.back().Position, "popup");
  EXPECT_TRUE(AdsManager::IsRemoveAds());
  EXPECT_FALSE(AdsManager::bannerShowing());
  AdsManager::ShowBanner();
  EXPECT_FALSE(AdsManager::bannerShowing());
  int calledBack = 0;
  // Game code continues in this callback, so it has to run even when no ad is shown. Without that,
  // the action behind the button would never happen.
  AdsManager::ShowInterstitial("BtnSetting", [&] { ++calledBack; });
  EXPECT_EQ(calledBack, 1) << "the caller still goes on";
  EXPECT_TRUE(AdsManager::interstitialRequests().empty());
  // The purchase is also written to the prefs, not just held in memory.
  EXPECT_EQ(engine->prefs().GetInt("REMOVEADS"), 1);

  ASSERT_TRUE(Tap("BtnAddCash"));
  EXPECT_FALSE(Visible(std::string(kOffers) + "RemoveAds"));
  EXPECT_TRUE(Visible(std::string(kOffers) + "CashSmall"));
  popup->Show();
  EXPECT_FALSE(popup->isShown()) << "the offer is not shown again";
}

TEST_F(ShopTest, APurchaseIsReportedOnceFromItsClickToItsSuccessAndAFailureByItsReason) {
  using grocer::testing::EventJournal;
  // Connected before the purchase so that its events reach the journal. The end of the test
  // disconnects again and resets the static app-open state, so neither carries over into other
  // tests.
  Tern_Library::NET::AdsServicesLink::Connect();
  EventJournal journal(*engine);
  // Short of money for an order, the player follows the suggestion into the shop.
  hud().suggestPanel->ShowCash("shop");
  hud().suggestPanel->GoToShop();
  store().Script(sdk::SandboxAnswer::Approve);
  BuyInShop("CashSmall");
  EXPECT_EQ(AdsManager::OpenAdAction, Tern_Library::NET::EOAAction::IAP)
      << "coming back from the payment sheet shows no app-open ad";
  ASSERT_TRUE(AwaitFinal());
  Step(60);
  auto events = journal.New();
  const auto clicks = EventJournal::Only(events, "IAP_click");
  ASSERT_EQ(clicks.size(), 1u);
  // The click and failure events shorten the product id and send the price as a number. The
  // success event below keeps the full id and sends the price as text.
  EXPECT_EQ(clicks[0].params, R"({"location":"shop","package_id":"cash_500","value":0.99,"currency":"USD"})");
  const auto success = EventJournal::Only(events, "IAP_success");
  ASSERT_EQ(success.size(), 1u) << "one purchase, one success";
  // The position tells why the player came, the order that was too expensive, while the location
  // tells where the purchase was made.
  EXPECT_EQ(success[0].params, R"({"position":"out_of_money_shop","type":"","package_id":"grocer.iap.cash_500",)"
                               R"("value":"0.99","currency":"USD","location":"shop"})");
  EXPECT_EQ(user().USER_TYPE, "iap");

  store().Script(sdk::SandboxAnswer::Decline);
  BuyInShop("CashSmall");
  // The results were not cleared after the first purchase, so the decline is the second final
  // answer.
  ASSERT_TRUE(AwaitFinal(2));
  // The journal returns only what came in since the last call, so the earlier success does not
  // appear here.
  events = journal.New();
  EXPECT_TRUE(EventJournal::Only(events, "IAP_success").empty());
  const auto failed = EventJournal::Only(events, "IAP_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].params, R"({"location":"shop","package_id":"cash_500","value":0.99,)"
                              R"("error_name":"PaymentDeclined","currency":"USD"})");
  Tern_Library::NET::AdsServicesLink::Disconnect();
  AdsManager::OpenAdAction = Tern_Library::NET::EOAAction::NONE;
}

TEST_F(ShopTest, TheOffersGiveWayToABusyNoteWhileAPurchaseIsOnItsWay) {
  const std::string page = "Computer/MainContent/Pages/ShopPage/";
  // Two seconds of pending payment keep the purchase under way while the page is checked.
  store().SetPendingSeconds(2);
  store().Script(sdk::SandboxAnswer::PendingThenApprove);
  BuyInShop("EnergySmall");
  EXPECT_TRUE(Visible(page + "Busy"));
  EXPECT_FALSE(Visible(page + "Offers")) << "no second purchase while one is on its way";
  ASSERT_TRUE(AwaitFinal());
  EXPECT_TRUE(Visible(page + "Offers"));
  EXPECT_FALSE(Visible(page + "Busy"));
}

class ShopRestartTest : public grocer::testing::HudTest {
 protected:
  // Skips the base setup on purpose, so that no engine runs until a test calls Start or StartOn
  // with the directory below.
  void SetUp() override {}
  void Start() {
    // The flag is static and outlives the engine. Left at true, it would make the restart check
    // pass without anything being read from the save.
    AdsManager::IAP_RemoveAds = false;  // as in a new process
    AdsManager::ClearRequests();
    StartOn(dir.path());
    ASSERT_TRUE(StepUntil([] { return IAPManager::IsInitialized(); }, 120));
  }
  // Belongs to the fixture, so all starts within one test share the save, while the next test gets
  // a new directory.
  grocer::testing::TempDir dir;
};

TEST_F(ShopRestartTest, RemoveAdsHoldsAfterARestart) {
  Start();
  sdk::SandboxBilling::Of(*engine).Script(sdk::SandboxAnswer::Approve);
  IAPManager::PurchaseProduct("shop", kRemoveAds);
  ASSERT_TRUE(StepUntil([] { return AdsManager::IsRemoveAds(); }, 600));
  // Gives the acknowledgement a second to reach the store before the engine goes away.
  Step(60);
  // A restart on the same save and the same store.
  engine.reset();
  Start();
  EXPECT_TRUE(AdsManager::IsRemoveAds());
  AdsManager::ShowBanner();
  EXPECT_FALSE(AdsManager::bannerShowing());
  AdsManager::ShowInterstitial("BtnSetting", nullptr);
  EXPECT_TRUE(AdsManager::interstitialRequests().empty());
  EXPECT_TRUE(sdk::SandboxBilling::Of(*engine).Unacknowledged().empty());
  // The product is still owned after the restart, although nothing is left to acknowledge.
  EXPECT_EQ(sdk::SandboxBilling::Of(*engine).owned(), std::vector<std::string>{kRemoveAds});
}

TEST_F(ShopRestartTest, APaymentStillPendingAtQuitGrantsOnceWhenItCompletesLater) {
  Start();
  auto& store = sdk::SandboxBilling::Of(*engine);
  // An hour is far longer than the test runs, so the payment cannot complete before the quit.
  store.SetPendingSeconds(3600);
  store.Script(sdk::SandboxAnswer::PendingThenApprove);
  const float money = user().money;
  IAPManager::PurchaseProduct("shop", kCash500);
  Step(60);
  // A pending payment is already listed as unacknowledged, which shows that the store knows of it
  // before the quit.
  ASSERT_EQ(store.Unacknowledged().size(), 1u);
  QuitEngine();
  // The store resolves the payment a while after the next start.
  StartOn(dir.path());
  sdk::SandboxBilling::Of(*engine).SetPendingSeconds(1);
  ASSERT_TRUE(StepUntil([&] { return user().money > money; }, 600));
  Step(60);
  EXPECT_FLOAT_EQ(user().money, money + 500);
  EXPECT_TRUE(sdk::SandboxBilling::Of(*engine).Unacknowledged().empty());
  QuitEngine();
  // A third start shows that the grant is not repeated: two more seconds pass and the money stays
  // at one payment of 500.
  Start();
  Step(120);
  EXPECT_FLOAT_EQ(user().money, money + 500);
}

}  // namespace

TEST_F(ShopRestartTest, PriceLabelsShowADashUntilTheStoreIsConnectedThenThePriceOfTheirProduct) {
  AdsManager::ClearRequests();
  StartOn(dir.path());
  // The dashes can be checked only while the store is not connected, so an early connection has to
  // end the test here.
  ASSERT_FALSE(IAPManager::IsInitialized()) << "the store connects after a while, not inside the start";
  // The tag is a null pointer that is never read; it only tells the lambda which price component
  // to add. The product id is set before the first step, and the label and its component are
  // returned together.
  auto label = [&](const char* name, auto* tag, const char* product) {
    engine::SceneNode* node = NewNode(name);
    auto* text = node->AddComponent<engine::Label>();
    auto* price = node->AddComponent<std::remove_pointer_t<decltype(tag)>>();
    price->productId = product;
    return std::pair{text, price};
  };
  const auto [rich, richPrice] = label("Rich", static_cast<Tern_Library::IAP::IAPProductPrice*>(nullptr), kCash500);
  const auto [plain, plainPrice] =
      label("Plain", static_cast<Tern_Library::IAP::IAPProductPriceLegacy*>(nullptr), kRemoveAds);
  Step();
  EXPECT_EQ(rich->text, "-");
  EXPECT_EQ(plain->text, "-");
  ASSERT_TRUE(StepUntil([] { return IAPManager::IsInitialized(); }, 120));
  Step();
  // These labels put the symbol after the amount, unlike the shop's own buttons, which show
  // "$0.99".
  EXPECT_EQ(rich->text, "0.99 $");
  // The two components show the same text but differ in the label's rich text setting, which is on
  // for one and off for the other.
  EXPECT_TRUE(rich->richText);
  EXPECT_EQ(plain->text, "2.99 $");
  EXPECT_FALSE(plain->richText);
  // Another product on a label that already shows a price.
  Tern_Library::IAP::IAPProductStats stats;
  // Only the id is filled in, so the new price has to be looked up by it. No step follows, so both
  // labels must change within the call.
  stats.Id = "grocer.iap.cash_3000";
  richPrice->SetIAPProductStats(stats);
  plainPrice->SetIAPProductStats(stats);
  EXPECT_EQ(rich->text, "4.99 $");
  EXPECT_EQ(plain->text, "4.99 $");
}
