// The tutorial of a person's first game, played only through inputs on the real gameplay scene:
// the built-in player (which presses only what a player could) plays it from a fresh install to
// its end; a restart in the middle of the ordering and the licence steps goes back to the
// computer step and is played on from there; the licence steps wait for 40 dollars; a restart
// at the first serving step sends the scripted customers once; the skip on the welcome panel
// ends the tutorial at once; closing the welcome panel starts the banner on the first run only. Each test steps until a
// condition holds within a cap of frames.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "src/autoplay/AutoPlaySetup.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Customer.h"
#include "src/customers/CustomerController.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tutorial/LanguagePanel.h"
#include "src/tutorial/NotiInfo.h"
#include "src/tutorial/TutorialManager.h"
#include "tests/support/EventJournal.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/PlayerInput.h"

namespace {

using namespace Game::Scripts;

/// The step names of "tutorial_step_done", in the order they were sent.
class StepEvents {
 public:
  StepEvents() {
    sink_ = engine::Logger::Instance().AddSink([this](engine::LogLevel, const std::string& line) {
      const std::string tag = "tutorial_step_done ";
      if (const size_t at = line.find(tag); at != std::string::npos) names.push_back(line.substr(at + tag.size()));
    });
  }
  ~StepEvents() { engine::Logger::Instance().RemoveSink(sink_); }
  std::vector<std::string> names;

 private:
  int sink_;
};

class TutorialTest : public grocer::testing::GameplayTest {
 protected:
  TutorialManager& tutorial() { return *TutorialManager::instance(); }
  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
  static int CurrentStep() { return TutorialManager::currentStep(); }
  /// The button the pointing hand sits on (shown with it once the button is offered), or null.
  engine::SceneNode* Pointed() {
    engine::SceneNode* hand = hud().tutorialHand.get();
    return hand && hand->activeSelf() ? hand->parent() : nullptr;
  }
  std::string Objective() {
    NotiInfo* info = tutorial().notiInfo.get();
    return info && info->shown() ? info->descriptionKey : std::string();
  }
  /// A fresh engine whose saved tutorial stands at `step`, with the gameplay scene loaded.
  void StartAt(int step, float money = -1) {
    engine->prefs().SetInt("PlayerTutorialStep", step);
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    if (money >= 0) {
      PlayerDataPref::userData().money = money;
      tutorial().LoadStep();
    }
    Step();
  }
  void Play() { Game::Scripts::AutoPlay::EnableAutoPlay(*engine); }
};

TEST_F(TutorialTest, FreshInstallIsPlayedToTheEndWithOneEventPerStep) {
  using grocer::testing::EventJournal;
  StepEvents events;
  EventJournal journal(*engine);
  Play();
  StartAt(TutorialManager::SetLanguage);  // a fresh install's step
  EXPECT_TRUE(tutorial().languagePanel->shown()) << "a new player chooses a language first";
  // The whole first day: about 50 000 frames.
  ASSERT_TRUE(StepUntil([] { return TutorialManager::currentStep() == TutorialManager::kCompleteTutorial; }, 70000))
      << "stopped at step " << CurrentStep();
  ASSERT_EQ(events.names.size(), 24u);
  for (int s = 0; s < TutorialManager::kCompleteTutorial; ++s)
    EXPECT_EQ(events.names[static_cast<size_t>(s)], TutorialManager::StepName(s)) << "the step left, once each";
  EXPECT_EQ(PlayerDataPref::DropTracking(), 16) << "every point of the funnel was reported in order";
  EXPECT_TRUE(PlayerDataPref::IsShowTutThrow()) << "the throw hint was shown once";
  EXPECT_TRUE(tutorial().secondsToComplete.has_value());
  EXPECT_EQ(Pointed(), nullptr);
  EXPECT_EQ(Objective(), "");

  // What analytics received: every step left, with its name; the first run's opening in order;
  // and the core loop's events of the first day.
  const auto sent = journal.New();
  const auto steps = EventJournal::Only(sent, "tutorial_step_done");
  ASSERT_EQ(steps.size(), 24u);
  for (int s = 0; s < TutorialManager::kCompleteTutorial; ++s)
    EXPECT_EQ(EventJournal::Param(steps[static_cast<size_t>(s)], "value"), TutorialManager::StepName(s));
  std::vector<std::string> opening;
  for (const auto& e : sent)
    if (e.name == "start_game" || e.name == "level_start" || e.name == "day_start" ||
        (e.name == "drop_tracking" && opening.size() == 3))
      opening.push_back(e.name == "drop_tracking" ? "drop_tracking " + EventJournal::Param(e, "value") : e.name);
  ASSERT_GE(opening.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(opening.begin(), opening.begin() + 4),
            (std::vector<std::string>{"start_game", "level_start", "day_start", "drop_tracking welcome"}));
  for (const char* name : {"set_language", "take_box", "open_box", "place_item_to_shelf", "set_price_success",
                           "checkout_start", "checkout_end", "shop_start", "shop_end"})
    EXPECT_FALSE(EventJournal::Only(sent, name).empty()) << name;
}

TEST_F(TutorialTest, RestartInTheOrderingStepsGoesBackToTheComputerAndPlaysOn) {
  StepEvents events;
  StartAt(TutorialManager::AddToCartStep);
  EXPECT_EQ(CurrentStep(), TutorialManager::OpenLaptop) << "a restart at 14 repeats the order from the computer step";
  EXPECT_EQ(Pointed(), hud().btnComputer.get());
  EXPECT_EQ(Objective(), "_openPC");
  Play();
  ASSERT_TRUE(StepUntil([] { return TutorialManager::currentStep() >= TutorialManager::OrderProductStep; }, 3000))
      << "stopped at step " << CurrentStep();
  EXPECT_EQ(events.names, (std::vector<std::string>{"openlaptop", "addtocart", "buy"}));
}

TEST_F(TutorialTest, RestartInTheLicenceStepsWaitsForFortyDollarsThenBuysTheLicence) {
  StartAt(TutorialManager::BuyLicense, 10);
  PlayerDataPref::userData().storeLevel = 2;  // the licence's level, which a player this far has
  EXPECT_EQ(CurrentStep(), TutorialManager::OpenLaptop2) << "a restart at 20 repeats the licence from step 18";
  EXPECT_EQ(Pointed(), nullptr) << "below 40 dollars the step shows nothing";
  EXPECT_EQ(Objective(), "");
  // A money gain shows the step again: still short.
  PlayerDataPref::userData().AddCash(20);
  EXPECT_EQ(Pointed(), nullptr);
  PlayerDataPref::userData().AddCash(10);
  EXPECT_EQ(Pointed(), hud().btnComputer.get()) << "from 40 dollars the hand points at the computer";
  EXPECT_EQ(Objective(), "_tutBuyLicense");
  Play();
  ASSERT_TRUE(StepUntil([] { return TutorialManager::currentStep() >= TutorialManager::ScrollItemStep; }, 4000))
      << "stopped at step " << CurrentStep();
  EXPECT_EQ(PlayerDataPref::userData().storeLicense.size(), 2u);
}

TEST_F(TutorialTest, RestartAtTheFirstServingStepSendsTheScriptedCustomersOnce) {
  StartAt(TutorialManager::CompleteCheckout1);
  EXPECT_EQ(tutorial().tutorialProgrss, 0);
  auto* customers = GamePlay::CustomerController::instance;
  ASSERT_TRUE(customers);
  // The scripted customers start on the third point of their own two paths.
  const auto scripted = [customers] {
    int n = 0;
    for (const auto& r : customers->listCustomer)
      if (const auto* c = r.get(); c && !c->points.empty() &&
                                   (c->points.front().get() == customers->points1.front().get() ||
                                    c->points.front().get() == customers->points2.front().get()))
        ++n;
    return n;
  };
  Step(3);
  EXPECT_EQ(scripted(), 2) << "the two scripted customers walk in at once";
  // The step is shown again after every money gain; no more customers come with it.
  PlayerDataPref::userData().AddCash(1);
  tutorial().LoadStep();
  Step(3);
  EXPECT_EQ(scripted(), 2);
  EXPECT_EQ(Objective(), "_checkout");
}

TEST_F(TutorialTest, TheLanguageChoiceThenTheSkipEndsTheTutorial) {
  StepEvents events;
  grocer::testing::PlayerInput input(*engine);
  StartAt(TutorialManager::SetLanguage);
  ASSERT_TRUE(input.Press("HideLanguagePanel"));
  ASSERT_TRUE(StepUntil([] { return TutorialManager::currentStep() == TutorialManager::Welcome; }, 60));
  Step(15);
  ASSERT_TRUE(input.Press("SkipTutorial"));
  EXPECT_EQ(CurrentStep(), TutorialManager::kCompleteTutorial);
  ASSERT_EQ(events.names.size(), 24u) << "the skipped steps are reported once";
  EXPECT_EQ(events.names.back(), "endday");
  EXPECT_TRUE(PlayerDataPref::FirstOpen());
  Step(30);
  EXPECT_FALSE(tutorial().welcome->node().activeInHierarchy());
  EXPECT_EQ(Pointed(), nullptr);
  EXPECT_FALSE(input.Press("SkipTutorial")) << "the control is gone with its panel";
}

/// Closing the welcome panel (by its button or by the skip), on the first run or a later one.
class WelcomeBannerTest : public TutorialTest, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(WelcomeBannerTest, StartsTheBannerOnTheFirstRunOnly) {
  using Tern_Library::NET::AdsManager;
  const auto [closer, firstRun] = GetParam();
  grocer::testing::PlayerInput input(*engine);
  PlayerDataPref::SetFirstOpen(!firstRun);
  AdsManager::HideBanner();
  StartAt(TutorialManager::Welcome);
  Step(15);
  ASSERT_TRUE(input.Press(closer));
  EXPECT_EQ(AdsManager::bannerShowing(), firstRun);
  EXPECT_TRUE(PlayerDataPref::FirstOpen());
}

INSTANTIATE_TEST_SUITE_P(Closers, WelcomeBannerTest,
                         ::testing::Combine(::testing::Values("HideWelCome", "SkipTutorial"), ::testing::Bool()));

}  // namespace
