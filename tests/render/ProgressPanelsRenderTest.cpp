// The progression panels drawn in a real window over the gameplay scene (run under xvfb-run):
// the level-up panel in both layouts, the day report, the management tab's three lists and the
// hire popup. With the real font loaded, every text shown fits its box and the panel fits the
// screen. GROCER_SHOTS=<folder> keeps a PNG of each for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Window.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiEventSystem.h"
#include "src/computer/UIStoreController.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/hud/HireCashierPopup.h"
#include "src/hud/UIController.h"
#include "tests/render/TextFit.h"
#include "tests/support/WindowedGameplay.h"

using namespace Game::Scripts;

namespace {

class ProgressPanelsRenderTest : public grocer::testing::WindowedGameplayTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    if (IsSkipped()) return;
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
  UserData& user() { return PlayerDataPref::userData(); }
  bool Tap(const std::string& path) { return engine->RequireService<engine::UiEventSystem>().Press("HUD/" + path); }

  /// Draws a frame, keeps it when asked, and lists the texts under `root` that do not fit their
  /// box and the parts of it off the screen.
  std::vector<std::string> Draw(const std::string& name, const std::string& root) {
    Step();
    if (const char* shots = std::getenv("GROCER_SHOTS")) {
      std::string error;
      EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(shots) / (name + ".png"), error)) << error;
    }
    window->Present();
    engine::SceneNode* top = scene().Find("HUD/" + root);
    if (!top || !top->activeInHierarchy()) return {root + " is not shown"};
    return grocer::testing::TextsOutOfPlace(*top, static_cast<float>(engine->device().screenWidth),
                                            static_cast<float>(engine->device().screenHeight));
  }
  void LevelUpTo(int level) {
    user().storeLevel = level - 1;
    user().storeExp = UserData::ExpToLeave(level - 1) - UserData::kExpPerSale;
    user().AddStoreExp();
    Step(20);
  }
};

TEST_F(ProgressPanelsRenderTest, EveryTextFitsItsBox) {
  // Level 3 opens a licence and an expansion (the side layout), 7 nothing (the central one).
  for (int level : {3, 7}) {
    LevelUpTo(level);
    for (const auto& p : Draw("levelup" + std::to_string(level), "LevelUpPanel/Panel")) ADD_FAILURE() << p;
    ASSERT_TRUE(Tap("LevelUpPanel/Panel/Content/BtnTake"));
    Step(30);
    if (auto* review = hud().reviewPopup.get()) review->node().SetActive(false);
    if (auto* offer = hud().removeAdsPopup.get()) offer->node().SetActive(false);
  }

  EndDayData& day = PlayerDataPref::endDayData();
  day.passDay = 3;
  day.totalCustomers = 148;
  day.totalRev = 12345.67f;
  day.totalSpending = 4321.09f;
  user().money = 23456.78f;
  gm().dayNightCycle->SetHour(24);
  Step();
  ASSERT_TRUE(Tap("BtnEndDay"));
  Step(20);
  for (const auto& p : Draw("report", "DailyRevPanel/Panel")) ADD_FAILURE() << p;
  ASSERT_TRUE(Tap("DailyRevPanel/Panel/Content/BtnNoThanks"));
  Step(30);
  if (auto* offer = hud().removeAdsPopup.get()) offer->node().SetActive(false);

  user().storeLevel = 4;
  hud().uIStoreController->ActiveComputer();
  Step(30);
  ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabManagement"));
  for (const char* list : {"Licenses", "Sections", "Services"}) {
    ASSERT_TRUE(Tap(std::string("Computer/MainContent/Pages/ManagementPage/SubTabs/Tab") + list));
    for (const auto& p : Draw(std::string("management") + list, "Computer")) ADD_FAILURE() << p;
  }
  hud().uIStoreController->OnStopComputer();
  Step(30);

  PlayerDataPref::SetWorkerHire(true);
  gm().businessController->CheckSpawn();
  ASSERT_FALSE(gm().businessController->business.empty());
  hud().hireCashierPopup->Init(gm().businessController->business.front().get());
  Step(30);
  for (const auto& p : Draw("hire", "HireCashierPopup")) ADD_FAILURE() << p;
}

}  // namespace
