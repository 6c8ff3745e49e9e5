// The settings window, the desktop settings and the language chooser as a player uses them: taps
// on the HUD's settings button, the switches, the arrows, the key list and the language list, and
// keys pressed, each taking effect at once and the saved ones surviving a restart.
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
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

// Works the settings windows through the HUD as a player would and reads the outcome from labels,
// services and saved preferences. A test calls Start first, taps nodes by their path under the HUD
// and lets the fades finish before it looks. To prove that a choice was saved it quits the engine
// and calls Start again on the same folder. Nodes and services fetched before the quit belong to
// the old engine and must be looked up anew.
class SettingsPanelTest : public grocer::testing::GameplayTest {
 protected:
  // The folder belongs to the fixture and outlasts the engine, so a second call acts as a restart
  // that finds the files of the first run.
  void Start() {
    StartOn(dir.path());
    engine::DesktopSettings::Of(*engine).Load(dir.path() / "settings.json");
    LocalizedManager::Start(*engine);
  }
  // Press and release get a frame each, so one frame runs with the key down.
  void PressKey(engine::Key key) {
    auto& input = engine->RequireService<engine::Input>();
    input.InjectKey(key, true);
    Step();
    input.InjectKey(key, false);
    Step();
  }
  float HudScale() { return scene().Find("HUD")->GetComponent<engine::Canvas>()->scaleFactor(); }
  // The result tells whether the press landed, not whether it had an effect. The path is taken
  // from the HUD node down, so callers leave that part out.
  bool Tap(const std::string& path) {
    const bool hit = engine->RequireService<engine::UiEventSystem>().Press("HUD/" + path);
    Step(20);  // the fades are over
    return hit;
  }
  float MusicDb() {
    // Starts at 1, which is neither of the levels the tests expect (0 with music on, -80 with it
    // off), so a value that was never written cannot pass for a reading.
    float db = 1;
    engine->RequireService<engine::AudioService>().Mixer("Main")->GetFloat("V_MUSIC", db);
    return db;
  }
  std::string Text(const std::string& path) {
    auto* node = scene().Find("HUD/" + path);
    // A path that leads to no node gives a text that no label is expected to show, so the
    // comparison fails and names it.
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
  // The panel counts from its own currentQuality, so the level is set there as well as in the
  // preferences. From 4, up wraps to 0, and from 0, down wraps back to 4.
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
  // Music is switched off again before the restart. Left on, it would match the state a fresh
  // start begins with, and a lost setting would go unnoticed.
  ASSERT_TRUE(Tap("SettingPanel/Panel/Music/Toggle"));

  QuitEngine();
  Start();
  EXPECT_FALSE(PlayerDataPref::Music());
  EXPECT_FALSE(PlayerDataPref::FxValue());
  // Read before the settings window is opened, so the saved switch has to reach the mixer during
  // the start itself.
  EXPECT_EQ(MusicDb(), -80);
  EXPECT_FLOAT_EQ(PlayerDataPref::PlayerSensitivity(), 0.8f);
  EXPECT_EQ(engine->device().qualityLevel, 4) << "the chosen quality, from the desktop settings";
  ASSERT_TRUE(Tap("BtnSetting"));
  EXPECT_EQ(Text("SettingPanel/Panel/Sensitivity/Value"), "80");
  EXPECT_EQ(Text("SettingPanel/Panel/Quality/Value"), locale().Get("_qualityUltra"));
}

TEST_F(SettingsPanelTest, TheLanguageChosenInTheListIsShownAtOnceMirroredForArabicAndKept) {
  Start();
  EXPECT_EQ(LocalizedManager::Saved(), Language::English);
  auto* chooser = scene().Find("HUD/TutorialUI/LanguagePanel")->GetComponent<LanguagePanel>();

  ASSERT_TRUE(Tap("BtnSetting"));
  ASSERT_TRUE(Tap("SettingPanel/Panel/Language/BtnLanguage"));
  ASSERT_TRUE(chooser->shown());
  // The language changes on the tap in the list, while the chooser is still open; the OK button
  // further down closes it.
  ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/List/Language_de"));
  EXPECT_EQ(locale().selected().code, "de");
  EXPECT_EQ(Text("SettingPanel/Panel/Title"), "Einstellungen");

  ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/List/Language_ar"));
  EXPECT_EQ(locale().selected().code, "ar");
  EXPECT_TRUE(engine::UiDirection::IsRightToLeft(*engine));
  ASSERT_TRUE(Tap("TutorialUI/LanguagePanel/Card/BtnOk"));
  EXPECT_FALSE(chooser->shown());
  // Iraq is the enumerator that goes with the code "ar".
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
  // DefaultFor is static and takes just the system's name for the language, so no engine is needed
  // here. Japanese and Filipino both come out as English.
  for (const auto& c : cases) EXPECT_EQ(LocalizedManager::DefaultFor(c.system), c.expected) << c.system;
}

TEST_F(SettingsPanelTest, KeysAreReboundAndTheInterfaceResizedInTheDesktopPanelAndKept) {
  Start();
  // Taken before anything is changed, since the size after the restart is measured against it too.
  const float scaleAtStart = HudScale();
  ASSERT_TRUE(Tap("BtnSetting"));
  ASSERT_TRUE(Tap("SettingPanel/Panel/Desktop/BtnDesktop"));
  const std::string panel = "DesktopSettingPanel/Card/";
  ASSERT_TRUE(scene().Find("HUD/DesktopSettingPanel")->activeInHierarchy());
  EXPECT_EQ(Text(panel + "Display/UiScale/Value"), "100%");

  ASSERT_TRUE(Tap(panel + "Display/UiScale/BtnUp"));
  EXPECT_EQ(Text(panel + "Display/UiScale/Value"), "125%");
  // One step takes the scale from 100% to 125%; asking for more than 1.1 times leaves some slack
  // below the full 1.25.
  EXPECT_GT(HudScale(), scaleAtStart * 1.1f) << "the whole HUD grows at once";
  ASSERT_TRUE(Tap(panel + "Display/FieldOfView/BtnUp"));
  EXPECT_EQ(scene().Find("Player/CameraPoint/Main Camera")->GetComponent<engine::Camera>()->fieldOfView, 65);

  // Pick up moves from E to F; the key cap and the game follow.
  const std::string pickUp = panel + "Keys/List/Key_pickUp/Key";
  ASSERT_TRUE(Tap(pickUp));
  EXPECT_EQ(Text(panel + "Message"), locale().Format("_pressKey", locale().Get("_keyPickUp")));
  PressKey(engine::Key::F);
  EXPECT_EQ(Text(pickUp + "/Text"), "F");
  EXPECT_EQ(Text(panel + "Message"), "");
  auto& input = engine->RequireService<engine::Input>();
  // Done by hand instead of with PressKey, because the check has to come while the key is down.
  // Game code goes on asking for E, and the input service answers for the key now bound to it.
  input.InjectKey(engine::Key::F, true);
  Step();
  EXPECT_TRUE(input.GetKey(engine::Key::E)) << "F now does what E did";
  input.InjectKey(engine::Key::F, false);
  Step();

  // F is taken: the computer keeps C and the player is told why.
  const std::string use = panel + "Keys/List/Key_use/Key";
  // F already belongs to pick up, so the new binding is refused and both actions keep their keys.
  ASSERT_TRUE(Tap(use));
  PressKey(engine::Key::F);
  EXPECT_EQ(Text(use + "/Text"), "C");
  EXPECT_EQ(Text(panel + "Message"), locale().Format("_keyInUse", "F", locale().Get("_keyPickUp")));
  // Esc gives up waiting, and leaves the panel open.
  ASSERT_TRUE(Tap(use));
  // The first Esc is used up by the wait for a key. The second one, with no wait running, closes
  // the panel, and the 20 frames let it fade out.
  PressKey(engine::Key::Escape);
  EXPECT_EQ(Text(use + "/Text"), "C");
  EXPECT_TRUE(scene().Find("HUD/DesktopSettingPanel")->activeInHierarchy());
  PressKey(engine::Key::Escape);
  Step(20);
  EXPECT_FALSE(scene().Find("HUD/DesktopSettingPanel")->activeInHierarchy()) << "then Esc goes back";

  QuitEngine();
  Start();
  EXPECT_GT(HudScale(), scaleAtStart * 1.1f);
  EXPECT_EQ(engine::DesktopSettings::Of(*engine).keys().Find("pickUp")->key, engine::Key::F);
  ASSERT_TRUE(Tap("BtnSetting"));
  ASSERT_TRUE(Tap("SettingPanel/Panel/Desktop/BtnDesktop"));
  EXPECT_EQ(Text(pickUp + "/Text"), "F");
  EXPECT_EQ(Text(panel + "Display/FieldOfView/Value"), "65\u00B0");
  // Reset is tried after the restart, so it has to replace a binding loaded from disk.
  ASSERT_TRUE(Tap(panel + "BtnReset"));
  EXPECT_EQ(Text(pickUp + "/Text"), "E");
}

}  // namespace
