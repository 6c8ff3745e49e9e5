#pragma once
// The settings window of the HUD: music and sound switches (the audio player's "MUSIC" and
// "SOUND" channels), look sensitivity, the graphics quality level and the way to the language
// chooser (the tutorial's language panel), and the way to the desktop settings (display and
// keys). Switches and sensitivity are saved as they change; the quality level is the engine's,
// and the desktop settings file keeps the one the player chose.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Label;
class Slider;
class Toggle;
}  // namespace engine

namespace Game::Scripts::MainUI {
class TextLocalizedChange;
}

namespace Game::Scripts {
class LanguagePanel;
}

namespace Game::Scripts::Settings {

class DesktopSettingPanel;

class SettingPanel : public engine::Component {
 public:
  enum class Quality { Low = 0, Medium = 1, High = 2, VeryHigh = 3, Ultra = 4 };
  static constexpr int maxValueQuality = 4;

  engine::Ref<engine::Slider> slSensitivity;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Toggle> fxToggle;
  engine::Ref<MainUI::TextLocalizedChange> txtQuality;
  engine::Ref<engine::Label> textSensitive;
  engine::Ref<LanguagePanel> languagePanel;
  engine::Ref<DesktopSettingPanel> desktopPanel;
  /// The fading group of the window (the one on its node when empty).
  engine::Ref<engine::CanvasGroup> cvg;
  int currentQuality = 0;
  /// Start-up is over: from now on changes click.
  bool init = false;

  template <class V>
  void VisitFields(V& v) {
    v("slSensitivity", slSensitivity);
    v("musicToggle", musicToggle);
    v("fxToggle", fxToggle);
    v("txtQuality", txtQuality);
    v("textSensitive", textSensitive);
    v("languagePanel", languagePanel);
    v("desktopPanel", desktopPanel);
    v("cvg", cvg);
  }

  static void RegisterMethods();
  /// The localisation key of a quality level's name.
  static std::string QualityKey(int level);

  void Start() override;
  /// Shown again after a hide: it takes pointers again.
  void OnEnable() override;

  void MusicOn();
  void MusicOff();
  void FxOn();
  void FxOff();
  void OnSensitivity(float value);
  /// The arrows: -1 or +1, wrapping round the five levels.
  void OnQualityChange(int value);
  void HideSetting();
  void ShowLanguagePanel();
  void ShowDesktopPanel();

 private:
  void Click() const;
  /// The channel's volume to full or to silence.
  void AudStatus(const std::string& typeName, bool status);
  void ShowSensitivity(float value);
  void ShowQuality();
  engine::CanvasGroup* Group();
};

}  // namespace Game::Scripts::Settings
