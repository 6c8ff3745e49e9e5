// The game's panels drawn in a real window in each of the six languages (run under xvfb-run):
// the HUD over the store, the settings, the display-and-controls panel, the language chooser, the
// day report and the store computer. Every glyph drawn is one the fonts have (no missing-glyph box), the ink of every
// text stays inside its box, and Arabic mirrors the layout. GROCER_SHOTS=<folder> keeps a PNG
// of each for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/locale/Localization.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEventSystem.h"
#include "src/computer/UIStoreController.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/settings/LocalizedManager.h"
#include "tests/render/TextFit.h"
#include "tests/support/WindowedGameplay.h"

using namespace Game::Scripts;

namespace {

class LanguagePanelsRenderTest : public grocer::testing::WindowedGameplayTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    if (IsSkipped()) return;
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    Step();
  }
  bool Tap(const std::string& path) { return engine->RequireService<engine::UiEventSystem>().Press("HUD/" + path); }

  // Draws a frame and lists what is wrong with the texts under `root`.
  std::vector<std::string> Draw(const std::string& name, const std::string& root) {
    Step();
    if (const char* shots = std::getenv("GROCER_SHOTS")) {
      std::string error;
      EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(shots) / (name + ".png"), error)) << error;
    }
    window->Present();
    std::vector<std::string> out;
    if (ui->stats().missingGlyphs > 0)
      out.push_back(std::to_string(ui->stats().missingGlyphs) + " glyphs drawn as missing-glyph boxes");
    engine::SceneNode* top = scene().Find("HUD" + (root.empty() ? "" : "/" + root));
    if (!top || !top->activeInHierarchy()) return {root + " is not shown"};
    for (auto& p : grocer::testing::TextsOutOfPlace(*top, static_cast<float>(engine->device().screenWidth),
                                                    static_cast<float>(engine->device().screenHeight), true))
      out.push_back(std::move(p));
    return out;
  }
};

TEST_F(LanguagePanelsRenderTest, EveryLanguageDrawsEveryGlyphInsideItsBox) {
  auto& locale = engine->RequireService<engine::Localization>();
  auto& direction = engine->RequireService<engine::UiDirection>();
  auto& hud = *MainUI::UIController::Instance();
  UserData& user = PlayerDataPref::userData();
  EndDayData& day = PlayerDataPref::endDayData();
  day.passDay = 3;
  day.totalCustomers = 148;
  day.totalRev = 12345.67f;
  day.totalSpending = 4321.09f;
  user.money = 23456.78f;
  user.storeLevel = 4;

  for (int i = 0; i < static_cast<int>(locale.languages().size()); ++i) {
    const engine::LanguageInfo& language = locale.languages()[static_cast<size_t>(i)];
    SCOPED_TRACE(language.code);
    Settings::LocalizedManager::Start(*engine).ChangeLocal(i);
    ASSERT_EQ(locale.selectedIndex(), i);
    ASSERT_EQ(direction.rightToLeft(), language.rightToLeft);
    const std::string shot = language.code + "-";

    for (const auto& p : Draw(shot + "hud", "")) ADD_FAILURE() << p;

    ASSERT_TRUE(Tap("BtnSetting"));
    Step(20);
    for (const auto& p : Draw(shot + "settings", "SettingPanel/Panel")) ADD_FAILURE() << p;
    ASSERT_TRUE(Tap("SettingPanel/Panel/Language/BtnLanguage"));
    Step(20);
    for (const auto& p : Draw(shot + "languages", "TutorialUI/LanguagePanel/Card")) ADD_FAILURE() << p;
    ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/BtnOk"));
    Step(20);
    ASSERT_TRUE(Tap("SettingPanel/Panel/Desktop/BtnDesktop"));
    Step(20);
    for (const auto& p : Draw(shot + "desktop", "DesktopSettingPanel/Card")) ADD_FAILURE() << p;
    ASSERT_TRUE(Tap("DesktopSettingPanel/Card/BtnBack"));
    Step(20);
    ASSERT_TRUE(Tap("SettingPanel/Panel/BtnClose"));
    Step(20);

    hud.uIStoreController->ActiveComputer();
    Step(30);
    for (const auto& p : Draw(shot + "computer", "Computer")) ADD_FAILURE() << p;
    ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabManagement"));
    for (const auto& p : Draw(shot + "management", "Computer")) ADD_FAILURE() << p;
    hud.uIStoreController->OnStopComputer();
    Step(30);

    gm().dayNightCycle->SetHour(24);
    Step();
    ASSERT_TRUE(Tap("BtnEndDay"));
    Step(20);
    for (const auto& p : Draw(shot + "report", "DailyRevPanel/Panel")) ADD_FAILURE() << p;
    ASSERT_TRUE(Tap("DailyRevPanel/Panel/Content/BtnNoThanks"));
    Step(30);
    for (auto* popup : {hud.removeAdsPopup.get()})
      if (popup) popup->node().SetActive(false);
    gm().dayNightCycle->SetHour(9);
    Step();
  }

  // Arabic mirrors the HUD: the end-day button sits on the other side.
  ASSERT_TRUE(locale.SelectLanguage("en"));
  direction.SetRightToLeft(false);
  Step();
  const float leftToRight = scene().Find("HUD/BtnEndDay")->GetComponent<engine::RectTransform>()->screenCenter().x;
  direction.SetRightToLeft(true);
  Step();
  const float rightToLeft = scene().Find("HUD/BtnEndDay")->GetComponent<engine::RectTransform>()->screenCenter().x;
  EXPECT_NEAR(leftToRight + rightToLeft, static_cast<float>(engine->device().screenWidth), 2.0f);
}

}  // namespace
