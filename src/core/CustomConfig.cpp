/*
 * Turns the remote tuning text into a checked record kept as an engine service. Awake applies the
 * text at once or waits for the fetch event; ApplyDocument then fills a local set of defaults
 * member by member, range-checks it and replaces the shared record in one assignment, so a
 * half-read document never shows through customConfigValue().
 */
#include "src/core/CustomConfig.h"

#include <cmath>

#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "src/core/CurrentEngine.h"
#include "src/tern_library/services/AdjustManager.h"
#include "src/tern_library/services/RemoteConfig.h"

namespace Game::Scripts {

namespace {

// Held as an engine service, so the record belongs to the running engine and not to the component;
// it starts at the defaults.
struct TuningHolder final : engine::EngineService {
  explicit TuningHolder(engine::Engine&) {}
  CustomConfigValue value;
};

constexpr int kLastTutorialStep = 24;

// Reads each member on its own, so one member of the wrong type keeps its default instead of
// turning into zero.
struct KeepDefaultReader {
  const engine::Json& object;
  bool ok = true;
  template <class F>
  void operator()(const char* name, F& field) {
    const engine::Json* member = object.Find(name);
    if (!member) return;
    // Read into a copy, because a failed read may already have changed its target; the field is
    // written only when no error was recorded.
    F value = field;
    engine::JsonReadContext ctx(engine::MissingMember::KeepDefault, "custom_config");
    ctx.Push(name);
    engine::JsonCodec<F>::Read(*member, value, ctx);
    if (ctx.errors.empty()) {
      field = value;
      return;
    }
    for (const auto& e : ctx.errors) engine::LogError("{}; keeping the default", e);
    ok = false;
  }
};

}  // namespace

CustomConfigValue& CustomConfig::customConfigValue() {
  return CurrentEngine().RequireService<TuningHolder>().value;
}

bool CustomConfig::ApplyDocument(std::string_view json) {
  CustomConfigValue next;
  engine::JsonError error;
  auto doc = engine::Json::Parse(json, &error);
  if (!doc || !doc->isObject()) {
    engine::LogError("custom_config is unreadable ({}); using the default tuning",
                     doc ? "not an object" : error.ToString());
    // An unreadable document also discards a record applied earlier, since `next` still holds only
    // defaults here.
    customConfigValue() = next;
    return false;
  }
  KeepDefaultReader reader{*doc};
  next.VisitFields(reader);
  bool ok = reader.ok;

  // Values the game would choke on keep their defaults: a level below 1 makes every gain a
  // level-up, negative or non-finite starting money or energy would put a new player in debt.
  const CustomConfigValue defaults;
  auto guard = [&ok](bool bad, const char* field, auto& value, auto fallback) {
    if (!bad) return;
    engine::LogError("custom_config: {} is out of range; keeping the default", field);
    value = fallback;
    ok = false;
  };
  guard(next.showAdsLevel < 0, "showAdsLevel", next.showAdsLevel, defaults.showAdsLevel);
  guard(next.energyStart < 0, "energyStart", next.energyStart, defaults.energyStart);
  // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass the second
  // one alone.
  guard(!std::isfinite(next.moneyStart) || next.moneyStart < 0, "moneyStart", next.moneyStart, defaults.moneyStart);
  guard(next.levelStart < 1, "levelStart", next.levelStart, defaults.levelStart);
  // Steps 0 to 24 pass; -1 or 25 goes back to the default 0.
  guard(next.tutorialStep < 0 || next.tutorialStep > kLastTutorialStep, "tutorialStep", next.tutorialStep,
        defaults.tutorialStep);
  customConfigValue() = next;
  return ok;
}

void CustomConfig::Awake() {
  engine().scenes().DontDestroyOnLoad(node());
  using Tern_Library::NET::AdjustManager;
  using Tern_Library::NET::RemoteConfig;
  auto apply = [] {
    if (const RemoteConfig* config = RemoteConfig::Ins()) ApplyDocument(config->custom_config);
  };
  // With `completed` set the fetch event may already have fired, so the text is applied now
  // instead of waiting for it.
  if (const AdjustManager* attribution = AdjustManager::Ins(); attribution && attribution->completed)
    apply();
  else
    fetchListener_ = RemoteConfig::OnFetchComplete.AddListener(apply);
}

void CustomConfig::OnDestroy() {
  Tern_Library::NET::RemoteConfig::OnFetchComplete.RemoveListener(fetchListener_);
}

}  // namespace Game::Scripts
