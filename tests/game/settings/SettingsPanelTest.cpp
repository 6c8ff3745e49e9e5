// The settings window and the language chooser as a player uses them: taps on the HUD's settings
// button, the switches, the quality arrows and the language list, each taking effect at once and
// the saved ones surviving a restart.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEventSystem.h"
#include "src/core/PlayerDataPref.h"
#include "src/settings/LocalizedManager.h"
#include "src/settings/SettingPanel.h"
#include "src/tutorial/LanguagePanel.h"
#include "tests/support/GameplayScene.h"

using namespace Game::Scripts;
using Settings::LocalizedManager;
using Language = LocalizedManager::Language;

namespace {

class SettingsPanelTest : public grocer::testing::GameplayTest {
 protected:
  void Start() {
    StartOn(dir.path());
    LocalizedManager::Start(*engine);
  }
  bool Tap(const std::string& path) {
    const bool hit = engine->RequireService<engine::UiEventSystem>().Press("HUD/" + path);
    Step(20);  // the fades are over
    return hit;
  }
  float MusicDb() {
    float db = 1;
    engine->RequireService<engine::AudioService>().Mixer("Main")->GetFloat("V_MUSIC", db);
    return db;
  }
  std::string Text(const std::string& path) {
    auto* node = scene().Find("HUD/" + path);
    return node ? node->GetComponent<engine::Label>()->text : "(missing)";
  }
  engine::Localization& locale() { return engine->RequireService<engine::Localization>(); }

  grocer::testing::TempDir dir;
};

TEST_F(SettingsPanelTest, SwitchesSensitivityAndQualityTakeEffectAtOnceAndTheSavedOnesStay) {
  Start();
  ASSERT_TRUE(Tap("BtnSetting"));
  ASSERT_TRUE(scene().Find("HUD/SettingPanel")->activeInHierarchy());
  EXPECT_EQ(Text("SettingPanel/Panel/Sensitivity/Value"), "50");

  ASSERT_TRUE(Tap("SettingPanel/Panel/Music/Toggle"));
  EXPECT_FALSE(PlayerDataPref::Music());
  EXPECT_EQ(MusicDb(), -80);
  ASSERT_TRUE(Tap("SettingPanel/Panel/Sound/Toggle"));
  EXPECT_FALSE(PlayerDataPref::FxValue());

  scene().Find("HUD/SettingPanel/Panel/Sensitivity/Slider")->GetComponent<engine::Slider>()->SetValue(0.8f);
  EXPECT_FLOAT_EQ(PlayerDataPref::PlayerSensitivity(), 0.8f);
  EXPECT_EQ(Text("SettingPanel/Panel/Sensitivity/Value"), "80");

  // The arrows wrap round the five levels, and the name follows the level.
  PlayerDataPref::SetQuality(4);
  auto* panel = scene().Find("HUD/SettingPanel")->GetComponent<Settings::SettingPanel>();
  panel->currentQuality = 4;
  ASSERT_TRUE(Tap("SettingPanel/Panel/Quality/BtnUp"));
  EXPECT_EQ(engine->device().qualityLevel, 0);
  EXPECT_EQ(Text("SettingPanel/Panel/Quality/Value"), locale().Get("_qualityLow"));
  ASSERT_TRUE(Tap("SettingPanel/Panel/Quality/BtnDown"));
  EXPECT_EQ(engine->device().qualityLevel, 4);
  EXPECT_EQ(Text("SettingPanel/Panel/Quality/Value"), locale().Get("_qualityUltra"));

  ASSERT_TRUE(Tap("SettingPanel/Panel/BtnClose"));
  EXPECT_FALSE(scene().Find("HUD/SettingPanel")->activeInHierarchy());
  // Opened again it takes taps again.
  ASSERT_TRUE(Tap("BtnSetting"));
  EXPECT_TRUE(Tap("SettingPanel/Panel/Music/Toggle"));
  EXPECT_TRUE(PlayerDataPref::Music());
  EXPECT_EQ(MusicDb(), 0);
  ASSERT_TRUE(Tap("SettingPanel/Panel/Music/Toggle"));

  QuitEngine();
  Start();
  EXPECT_FALSE(PlayerDataPref::Music());
  EXPECT_FALSE(PlayerDataPref::FxValue());
  EXPECT_EQ(MusicDb(), -80);
  EXPECT_FLOAT_EQ(PlayerDataPref::PlayerSensitivity(), 0.8f);
  ASSERT_TRUE(Tap("BtnSetting"));
  EXPECT_EQ(Text("SettingPanel/Panel/Sensitivity/Value"), "80");
}

TEST_F(SettingsPanelTest, TheLanguageChosenInTheListIsShownAtOnceMirroredForArabicAndKept) {
  Start();
  EXPECT_EQ(LocalizedManager::Saved(), Language::English);
  auto* chooser = scene().Find("HUD/TutorialUI/LanguagePanel")->GetComponent<LanguagePanel>();

  ASSERT_TRUE(Tap("BtnSetting"));
  ASSERT_TRUE(Tap("SettingPanel/Panel/Language/BtnLanguage"));
  ASSERT_TRUE(chooser->shown());
  ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/List/Language_de"));
  EXPECT_EQ(locale().selected().code, "de");
  EXPECT_EQ(Text("SettingPanel/Panel/Title"), "Einstellungen");

  ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/List/Language_ar"));
  EXPECT_EQ(locale().selected().code, "ar");
  EXPECT_TRUE(engine::UiDirection::IsRightToLeft(*engine));
  ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/BtnOk"));
  EXPECT_FALSE(chooser->shown());
  EXPECT_EQ(LocalizedManager::Saved(), Language::Iraq);

  QuitEngine();
  Start();
  EXPECT_EQ(locale().selected().code, "ar");
  EXPECT_TRUE(engine::UiDirection::IsRightToLeft(*engine));
}

TEST(LocalizedManagerTest, TheDeviceLanguagePicksTheFirstLanguageAndFilipinoIsNeverPicked) {
  const struct {
    const char* system;
    Language expected;
  } cases[] = {
      {"German", Language::Germany},     {"Arabic", Language::Iraq},      {"Hindi", Language::India},
      {"Vietnamese", Language::VietNam}, {"Japanese", Language::English}, {"Filipino", Language::English},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizedManager::DefaultFor(c.system), c.expected) << c.system;
}

}  // namespace
