#pragma once
// The player's desktop settings: interface size, field of view, head bob, colour-blind-safe
// highlights, frame cap, v-sync, fullscreen, the graphics quality they chose and their keys. They
// live in a JSON file of their own (the app puts it in the user's configuration folder), apart
// from the game's preference store, whose keys a phone build shares. A change is applied and
// written at once. A missing file gives the defaults; a file that cannot be read or parsed, or a
// value of the wrong type or out of range, keeps the default for what is bad and logs why; the
// file is never trusted to crash the game.
//
// The key actions and their default keys come from the assets (settings/controls.json); the
// bindings themselves live in the input service (Input::keyBindings).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/core/ListenerList.h"
#include "engine/input/KeyBindings.h"

namespace engine {

class Input;

class DesktopSettings : public EngineService {
 public:
  static constexpr float kMinUiScale = 0.75f;
  static constexpr float kMaxUiScale = 3.0f;
  static constexpr float kMinFieldOfView = 50;
  static constexpr float kMaxFieldOfView = 100;
  /// Frame caps other than 0 (no cap) lie in this range.
  static constexpr int kMinFrameCap = 20;
  static constexpr int kMaxFrameCap = 360;

  struct Values {
    float uiScale = 1;
    /// The first-person camera's vertical field of view in degrees.
    float fieldOfView = 60;
    bool headBob = true;
    /// Highlights and status colours that do not rely on telling red from green.
    bool colourBlind = false;
    /// Frames per second to hold; 0 draws as fast as the machine can.
    int frameCap = 60;
    bool vsync = true;
    bool fullscreen = false;
    /// The quality level the player chose; none until they choose (then it is measured).
    std::optional<int> quality;
  };

  explicit DesktopSettings(Engine& engine);
  static DesktopSettings& Of(Engine& engine) { return engine.RequireService<DesktopSettings>(); }

  /// Reads `file` and applies it; from now on changes are written there. Without a call the
  /// settings are the defaults and stay in memory.
  void Load(const std::filesystem::path& file);
  /// Reads settings from `text` as Load reads the file (the defaults for what is bad), and
  /// applies them; the file stays the one last loaded.
  void LoadText(std::string_view text);
  const std::filesystem::path& file() const { return file_; }
  const Values& values() const { return values_; }

  // Each clamps what it is given, applies it, writes the file and tells the listeners.
  void SetUiScale(float scale);
  void SetFieldOfView(float degrees);
  void SetHeadBob(bool on);
  void SetColourBlind(bool on);
  void SetFrameCap(int framesPerSecond);
  void SetVsync(bool on);
  void SetFullscreen(bool on);
  void SetQuality(int level);

  /// Holds `framesPerSecond` (0: no cap) for this run only, over the saved cap, until the player
  /// sets a cap (the command line's --max-fps).
  void HoldFrameRateForRun(int framesPerSecond);
  /// The frames per second the game holds: the run's, else the saved cap.
  int frameRate() const { return runFrameRate_.value_or(values_.frameCap); }

  const KeyBindings& keys() const;
  /// Binds through the input service's bindings; written when bound.
  KeyBindings::BindResult BindKey(std::string_view action, Key key, const KeyBindings::Action** holder = nullptr);
  void ResetKeys();

  /// After any change, applied already.
  ListenerList<> onChanged;

  /// The text of the file for these values and keys.
  std::string ToText() const;

 private:
  void Parse(std::string_view text);
  void DefineActions();
  /// Puts the values the engine itself reads into the device (at load; each setter its own).
  void Apply();
  void Changed();
  bool Save() const;

  Engine& engine_;
  Input& input_;
  std::filesystem::path file_;
  Values values_;
  std::optional<int> runFrameRate_;
};

}  // namespace engine
