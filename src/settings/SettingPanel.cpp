/*
 * Runs the general settings window: music and effects switches, look sensitivity, graphics
 * quality, and the ways to the language and desktop panels. Handlers store the new value in
 * PlayerDataPref and then update the mixer or the text on screen. Start loads the saved values by
 * the same route, with init still false so that nothing clicks.
 */
#include "src/settings/SettingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/PlayerDataPref.h"
#include "src/settings/DesktopSettingPanel.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/LanguagePanel.h"

namespace Game::Scripts::Settings {

namespace {
constexpr float kFadeSeconds = 0.2f;
// Levels count from 0, so there is one more of them than the highest level.
constexpr int kLevels = SettingPanel::maxValueQuality + 1;
}  // namespace

void SettingPanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("MusicOn", &SettingPanel::MusicOn);
  r.RegisterMethod("MusicOff", &SettingPanel::MusicOff);
  r.RegisterMethod("FxOn", &SettingPanel::FxOn);
  r.RegisterMethod("FxOff", &SettingPanel::FxOff);
  r.RegisterMethod("OnSensitivity", &SettingPanel::OnSensitivity);
  r.RegisterMethod("OnQualityChange", &SettingPanel::OnQualityChange);
  r.RegisterMethod("HideSetting", &SettingPanel::HideSetting);
  r.RegisterMethod("ShowLanguagePanel", &SettingPanel::ShowLanguagePanel);
  r.RegisterMethod("ShowDesktopPanel", &SettingPanel::ShowDesktopPanel);
}

// Accepts any level by wrapping it round. C++ keeps the sign in a remainder, hence the second
// step: with five levels, -1 % 5 is -1, and adding 5 gives 4, "_qualityUltra".
std::string SettingPanel::QualityKey(int level) {
  static const char* const kKeys[kLevels] = {"_qualityLow", "_qualityMedium", "_qualityHigh", "_qualityVeryHigh",
                                             "_qualityUltra"};
  return kKeys[((level % kLevels) + kLevels) % kLevels];
}

void SettingPanel::Start() {
  // The switches' own actions apply the saved state to the mixer, silently (init is not set).
  const auto wire = [this](engine::Toggle* toggle, bool on, void (SettingPanel::*onAction)(),
                           void (SettingPanel::*offAction)()) {
    if (!toggle) return;
    // Set without notifying, and the matching action is then called directly below, so the mixer
    // gets the saved state even when the toggle already stood that way.
    toggle->SetIsOnWithoutNotify(on);
    engine::Ref<SettingPanel> self(this);
    toggle->onValueChanged.AddListener(
        [self, onAction, offAction](bool value) {
          if (SettingPanel* panel = self.get()) (panel->*(value ? onAction : offAction))();
        },
        this);
    (this->*(on ? onAction : offAction))();
  };
  wire(musicToggle.get(), PlayerDataPref::Music(), &SettingPanel::MusicOn, &SettingPanel::MusicOff);
  wire(fxToggle.get(), PlayerDataPref::FxValue(), &SettingPanel::FxOn, &SettingPanel::FxOff);

  const float sensitivity = PlayerDataPref::PlayerSensitivity();
  if (engine::Slider* slider = slSensitivity.get()) {
    engine::Ref<SettingPanel> self(this);
    slider->onValueChanged.AddListener(
        [self](float value) {
          if (SettingPanel* panel = self.get()) panel->OnSensitivity(value);
        },
        this);
    // Showing the saved value must not call OnSensitivity, which would write it back to the
    // preferences.
    slider->SetValueWithoutNotify(sensitivity);
  }
  ShowSensitivity(sensitivity);

  // A stored quality outside the range is pulled to the nearest end, so currentQuality starts as a
  // valid level.
  currentQuality = std::clamp(PlayerDataPref::Quality(), 0, maxValueQuality);
  ShowQuality();
  // Set last, because Click stays silent until then and the switch actions above have already run.
  init = true;
}

void SettingPanel::OnEnable() {
  // Done at each enabling, so a reopened panel takes taps whatever state its group was left in.
  if (engine::CanvasGroup* group = Group()) group->blocksRaycasts = true;
}

void SettingPanel::Click() const {
  if (!init) return;
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

// Turns a channel fully up or down by its name. Without an audio player nothing is heard to
// change, but the callers have already saved the choice.
void SettingPanel::AudStatus(const std::string& typeName, bool status) {
  if (auto* player = Tern_Library::Audio::AudioPlayer::Ins()) player->ChangeVol(typeName, status ? 1.0f : 0.0f);
}

void SettingPanel::MusicOn() {
  Click();
  PlayerDataPref::SetMusic(true);
  AudStatus("MUSIC", true);
}

void SettingPanel::MusicOff() {
  Click();
  PlayerDataPref::SetMusic(false);
  AudStatus("MUSIC", false);
}

void SettingPanel::FxOn() {
  Click();
  PlayerDataPref::SetFxValue(true);
  AudStatus("SOUND", true);
}

void SettingPanel::FxOff() {
  Click();
  PlayerDataPref::SetFxValue(false);
  AudStatus("SOUND", false);
}

void SettingPanel::OnSensitivity(float value) {
  // Keeps infinity and NaN out of the preferences and away from the conversion to int in
  // ShowSensitivity, which is undefined for them.
  if (!std::isfinite(value)) return;
  PlayerDataPref::SetPlayerSensitivity(value);
  ShowSensitivity(value);
}

void SettingPanel::ShowSensitivity(float value) {
  // Shown as a whole number with the fraction cut off: 0.756 shows as 75.
  if (engine::Label* label = textSensitive.get()) label->text = std::to_string(static_cast<int>(value * 100));
}

void SettingPanel::OnQualityChange(int value) {
  Click();
  // Steps round in a circle: with five levels, +1 from 4 gives 5 % 5 = 0, and -1 from 0 gives 4.
  currentQuality = ((currentQuality + value) % kLevels + kLevels) % kLevels;
  PlayerDataPref::SetQuality(currentQuality);
  // The game's preferences keep no quality; the desktop settings file keeps the player's choice.
  engine::DesktopSettings::Of(engine()).SetQuality(currentQuality);
  ShowQuality();
}

void SettingPanel::ShowQuality() {
  // Hands over a text key, not finished text, so the wording is left to the text component.
  if (MainUI::TextLocalizedChange* text = txtQuality.get()) text->OnChangeKey(QualityKey(currentQuality));
}

engine::CanvasGroup* SettingPanel::Group() {
  if (engine::CanvasGroup* g = cvg.get()) return g;
  return node().GetComponent<engine::CanvasGroup>();
}

void SettingPanel::HideSetting() {
  // Plays the sound directly, without Click's check of init, so closing is heard even before Start
  // has run.
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  engine::CanvasGroup* group = Group();
  // With no group there is nothing to fade, so the node is switched off at once.
  if (!group) {
    node().SetActive(false);
    return;
  }
  Tern_Library::Common::TweenHelper::FadeOutAndDeactivate(*group, node(), kFadeSeconds);
}

void SettingPanel::ShowLanguagePanel() {
  if (LanguagePanel* panel = languagePanel.get()) panel->Show();
}

// Opens the desktop panel over this one, which stays active; with no panel wired, the button does
// nothing.
void SettingPanel::ShowDesktopPanel() {
  if (DesktopSettingPanel* panel = desktopPanel.get()) panel->Show();
}

}  // namespace Game::Scripts::Settings
