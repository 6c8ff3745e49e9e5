/*
 * Keeps the player's settings, reads and writes them as JSON and passes them to the engine.
 * Loading resets values and keys to their defaults, lays the valid entries of the text over them,
 * updates the Device and invokes onChanged. Setters change one value, update the Device where it
 * has a matching field, then save and notify through Changed. Key bindings live in the Input
 * service, not in values_, and their actions must be defined before a load can bind them.
 */
#include "engine/prefs/DesktopSettings.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"

namespace engine {

namespace {

// Levels run from 0 to 4; Parse takes its upper limit from this and SetQuality wraps by it.
constexpr int kQualityLevels = 5;

// The number at `name` when it is one and lies in [low, high]; otherwise logs and gives nothing.
std::optional<double> NumberIn(const Json& root, std::string_view name, double low, double high,
                               const std::filesystem::path& file) {
  // A missing name is normal and gives nothing without a warning. A value of the wrong type or out
  // of range is refused, not clamped.
  const Json* value = root.Find(name);
  if (!value) return std::nullopt;
  const double n = value->AsNumber(std::nan(""));
  if (value->isNumber() && std::isfinite(n) && n >= low && n <= high) return n;
  LogWarning("settings {}: \"{}\" must be a number from {} to {}, not {}; kept the default", file.string(), name, low,
             high, value->Dump());
  return std::nullopt;
}

// Strict about type: 0, 1 or "true" in quotes is refused with a warning, while a missing name
// passes silently.
std::optional<bool> Flag(const Json& root, std::string_view name, const std::filesystem::path& file) {
  const Json* value = root.Find(name);
  if (!value) return std::nullopt;
  if (value->isBool()) return value->AsBool();
  LogWarning("settings {}: \"{}\" must be true or false, not {}; kept the default", file.string(), name, value->Dump());
  return std::nullopt;
}

}  // namespace

DesktopSettings::DesktopSettings(Engine& engine) : engine_(engine), input_(engine.RequireService<Input>()) {
  DefineActions();
}

void DesktopSettings::DefineActions() {
  // The Input service holds the actions, so a second DesktopSettings on the same engine finds them
  // there and must not define them again.
  if (!input_.keyBindings.actions().empty()) return;
  const Json* controls = engine_.assets().LoadJson("settings/controls.json");
  const Json* actions = controls ? controls->Find("actions") : nullptr;
  if (!actions || !actions->isArray()) {
    LogError("settings/controls.json lists no key actions; keys cannot be rebound");
    return;
  }
  for (const Json& a : actions->items()) {
    const std::string name = a.Find("action") ? a.Find("action")->AsString() : std::string();
    const std::string keyName = a.Find("key") ? a.Find("key")->AsString() : std::string();
    const std::string text = a.Find("text") ? a.Find("text")->AsString() : std::string();
    // A bad entry is logged and the loop goes on, so one mistake does not cost the other actions
    // their keys.
    if (name.empty() || !input_.keyBindings.Define(name, text, KeyFromName(keyName)))
      LogError(
          "settings/controls.json: the action \"{}\" on \"{}\" is unnamed, repeated or on a key that cannot be bound",
          name, keyName);
  }
}

void DesktopSettings::Load(const std::filesystem::path& file) {
  // Set before anything can fail, because the warnings name this path and later saves go to it.
  file_ = file;
  std::error_code ec;
  // With an error code, exists gives false instead of throwing. A missing file is no fault: an
  // empty object goes through LoadText so that defaults are still applied and listeners told.
  if (!std::filesystem::exists(file, ec)) {
    LoadText("{}");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad() || !in.is_open()) {
    LogWarning("settings {} cannot be read; using the defaults", file.string());
    LoadText("{}");
    return;
  }
  LoadText(text.str());
}

// The reset comes first so that names absent from the text end up at their defaults, not at values
// from an earlier load. Nothing is saved here, so loading does not rewrite the file.
void DesktopSettings::LoadText(std::string_view text) {
  values_ = Values{};
  input_.keyBindings.ResetAll();
  Parse(text);
  Apply();
  onChanged.Invoke();
}

// Each entry is checked by itself, so a bad one is logged and keeps its default while the rest
// still load. Text that is not a JSON object leaves all the defaults standing.
void DesktopSettings::Parse(std::string_view text) {
  JsonError error;
  const std::optional<Json> parsed = Json::Parse(text, &error);
  if (!parsed || !parsed->isObject()) {
    LogWarning("settings {} is not a JSON object ({}); using the defaults", file_.string(),
               parsed ? "another value" : error.ToString());
    return;
  }
  const Json& root = *parsed;
  if (auto v = NumberIn(root, "uiScale", kMinUiScale, kMaxUiScale, file_)) values_.uiScale = static_cast<float>(*v);
  if (auto v = NumberIn(root, "fieldOfView", kMinFieldOfView, kMaxFieldOfView, file_))
    values_.fieldOfView = static_cast<float>(*v);
  if (auto v = Flag(root, "headBob", file_)) values_.headBob = *v;
  if (auto v = Flag(root, "colourBlind", file_)) values_.colourBlind = *v;
  // The range has a gap: 0 means no cap, and values between it and kMinFrameCap are refused by the
  // second test, after the fraction is dropped.
  if (auto v = NumberIn(root, "frameCap", 0, kMaxFrameCap, file_)) {
    const int cap = static_cast<int>(*v);
    if (cap == 0 || cap >= kMinFrameCap)
      values_.frameCap = cap;
    else
      LogWarning("settings {}: \"frameCap\" must be 0 or at least {}; kept the default", file_.string(), kMinFrameCap);
  }
  if (auto v = Flag(root, "vsync", file_)) values_.vsync = *v;
  if (auto v = Flag(root, "fullscreen", file_)) values_.fullscreen = *v;
  // The fraction is dropped, so 3.7 becomes level 3.
  if (auto v = NumberIn(root, "quality", 0, kQualityLevels - 1, file_)) values_.quality = static_cast<int>(*v);
  const Json* keys = root.Find("keys");
  if (!keys) return;
  if (!keys->isObject()) {
    LogWarning("settings {}: \"keys\" must be an object of actions and keys; kept the default keys", file_.string());
    return;
  }
  for (const auto& [action, keyName] : keys->members()) {
    // A name that gives Key::None does not reach Bind. It shares the Reserved warning, even when
    // the action is unknown too.
    const Key key = KeyFromName(keyName.AsString());
    const KeyBindings::Action* holder = nullptr;
    const auto result =
        key == Key::None ? KeyBindings::BindResult::Reserved : input_.keyBindings.Bind(action, key, &holder);
    switch (result) {
      case KeyBindings::BindResult::Bound:
      case KeyBindings::BindResult::Unchanged:
        break;
      case KeyBindings::BindResult::UnknownAction:
        LogWarning("settings {}: no key action \"{}\"; ignored", file_.string(), action);
        break;
      case KeyBindings::BindResult::InUse:
        LogWarning("settings {}: \"{}\" cannot take {}, which \"{}\" has; kept its default", file_.string(), action,
                   keyName.Dump(), holder ? holder->name : std::string());
        break;
      case KeyBindings::BindResult::Reserved:
        LogWarning("settings {}: {} is not a key \"{}\" can take; kept its default", file_.string(), keyName.Dump(),
                   action);
        break;
    }
  }
}

std::string DesktopSettings::ToText() const {
  Json root = Json::MakeObject();
  root.Set("uiScale", values_.uiScale);
  root.Set("fieldOfView", values_.fieldOfView);
  root.Set("headBob", values_.headBob);
  root.Set("colourBlind", values_.colourBlind);
  root.Set("frameCap", values_.frameCap);
  root.Set("vsync", values_.vsync);
  root.Set("fullscreen", values_.fullscreen);
  // Left out until a level has been chosen, so that a later load leaves the device's own level
  // alone.
  if (values_.quality) root.Set("quality", *values_.quality);
  Json keys = Json::MakeObject();
  for (const auto& a : input_.keyBindings.actions()) keys.Set(a.name, std::string(KeyName(a.key)));
  root.Set("keys", std::move(keys));
  return root.Dump(2) + "\n";
}

// Without a file, as after LoadText alone, there is nothing to write and that counts as success. A
// failure to create the folder is not checked here; it shows when the temporary file cannot be
// written.
bool DesktopSettings::Save() const {
  if (file_.empty()) return true;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Written beside and renamed over, so a crash mid-write leaves the old file whole.
  const std::filesystem::path temp = file_.string() + ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << ToText();
    // Closing flushes the buffered text, so a full disk may show only now; the check has to come
    // after it.
    out.close();
    if (out.fail()) {
      LogError("cannot write the settings to {}", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // Both names are in the same folder, so the rename replaces the old file in one step without
  // copying.
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    LogError("cannot write the settings to {}: {}", file_.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Passes on just the values Device has fields for. The others, such as vsync and fullscreen, take
// effect through whoever reads them or listens to onChanged.
void DesktopSettings::Apply() {
  Device& device = engine_.device();
  device.uiScale = values_.uiScale;
  device.targetFrameRate = frameRate();
  if (values_.quality) device.qualityLevel = *values_.quality;
}

// Runs last in a setter, so listeners see the new value. They are told even if saving failed,
// since the value holds for this session.
void DesktopSettings::Changed() {
  Save();
  onChanged.Invoke();
}

void DesktopSettings::SetUiScale(float scale) {
  // std::clamp would let a NaN through, so it is turned away first, along with the infinities.
  if (!std::isfinite(scale)) return;
  values_.uiScale = std::clamp(scale, kMinUiScale, kMaxUiScale);
  engine_.device().uiScale = values_.uiScale;
  Changed();
}

void DesktopSettings::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return;
  values_.fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
  Changed();
}

void DesktopSettings::SetHeadBob(bool on) {
  values_.headBob = on;
  Changed();
}

void DesktopSettings::SetColourBlind(bool on) {
  values_.colourBlind = on;
  Changed();
}

// Zero or less means no cap, and other values are brought into the allowed range. Choosing a cap
// also ends a rate held by HoldFrameRateForRun.
void DesktopSettings::SetFrameCap(int framesPerSecond) {
  values_.frameCap = framesPerSecond <= 0 ? 0 : std::clamp(framesPerSecond, kMinFrameCap, kMaxFrameCap);
  runFrameRate_.reset();
  engine_.device().targetFrameRate = values_.frameCap;
  Changed();
}

// Leaves values_.frameCap as it is and neither saves nor notifies, so the held rate does not reach
// the settings file. A negative rate becomes 0.
void DesktopSettings::HoldFrameRateForRun(int framesPerSecond) {
  runFrameRate_ = std::max(0, framesPerSecond);
  engine_.device().targetFrameRate = *runFrameRate_;
}

void DesktopSettings::SetVsync(bool on) {
  values_.vsync = on;
  Changed();
}

void DesktopSettings::SetFullscreen(bool on) {
  // Setting the present state again does nothing, so a listener that reports the window's state
  // back here does not set off another save and notification.
  if (values_.fullscreen == on) return;
  values_.fullscreen = on;
  Changed();
}

void DesktopSettings::SetQuality(int level) {
  // Wraps in both directions: 5 becomes 0, and -1 gives (-1 + 5) % 5 = 4. The added kQualityLevels
  // is needed because % keeps the sign of a negative level.
  values_.quality = ((level % kQualityLevels) + kQualityLevels) % kQualityLevels;
  engine_.device().qualityLevel = *values_.quality;
  Changed();
}

const KeyBindings& DesktopSettings::keys() const {
  return input_.keyBindings;
}

KeyBindings::BindResult DesktopSettings::BindKey(std::string_view action, Key key, const KeyBindings::Action** holder) {
  const auto result = input_.keyBindings.Bind(action, key, holder);
  // Other results, Unchanged included, leave nothing new to save; the caller learns the reason
  // from the result.
  if (result == KeyBindings::BindResult::Bound) Changed();
  return result;
}

void DesktopSettings::ResetKeys() {
  input_.keyBindings.ResetAll();
  Changed();
}

}  // namespace engine
