/*
 * Carries the documents from the remote service into fields, listeners and storage.
 * InitializeRemoteConfig offers stored or built-in values as defaults and fetches; OnFetched sorts
 * the outcome, and its paths lead to RefrectProperties, on success through activation. Service
 * callbacks hold a Ref, so an answer that comes after the component is gone does nothing.
 */
#include "src/tern_library/services/RemoteConfig.h"

#include <ctime>
#include <map>

#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "sdk/analytics/AnalyticsService.h"
#include "src/tern_library/services/NetConfigsSO.h"

namespace Tern_Library::NET {

namespace {

std::string LocalTimeText(int64_t epochMs) {
  const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace

// The array must keep the order of kKeys, since a key's position there selects the field here. A
// new key needs its field at the same position.
std::string* RemoteConfig::Field(std::string_view key) {
  std::string* fields[] = {&data_network,           &ads_config,        &ads_config_google,  &ads_config_applovin,
                           &ads_config_mtg,         &ads_config_unity,  &custom_config,      &custom_config_google,
                           &custom_config_applovin, &custom_config_mtg, &custom_config_unity};
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (key == kKeys[i]) return fields[i];
  return nullptr;
}

void RemoteConfig::Awake() {
  // A second instance only marks itself: it does not replace the first, check the platform or
  // flush analytics.
  if (RemoteConfig* first = _ins.get(); first && first != this) {
    duplicate_ = true;
    return;
  }
  _ins = this;
  engine().scenes().DontDestroyOnLoad(node());
}

void RemoteConfig::Start() {
  if (duplicate_) return;
  Overlay("Init Firebase");
  engine::Ref<RemoteConfig> self(this);
  sdk::ServicePlatform::Of(engine()).CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
    RemoteConfig* rc = self.get();
    if (!rc) return;
    rc->dependencyStatus = status;
    rc->dependencyChecked = true;
    if (status == sdk::DependencyStatus::Available)
      rc->isFirebaseInitialized = true;
    else
      engine::LogError("Could not resolve all Firebase dependencies: {}", sdk::DependencyStatusName(status));
  });
}

void RemoteConfig::OnDestroy() {
  if (_ins.get() == this) _ins.reset();
}

void RemoteConfig::OnApplicationPause(bool pause) {
  if (pause && !duplicate_) sdk::AnalyticsService::Of(engine()).Flush();
}

void RemoteConfig::OnApplicationQuit() {
  if (!duplicate_) sdk::AnalyticsService::Of(engine()).Flush();
}

void RemoteConfig::InitializeRemoteConfig() {
  engine::PrefStore& prefs = engine().prefs();
  const NetConfigsSO* settings = NetConfigsSO::ins();
  // Serves only the log line below; each document checks its own key for a stored value.
  const bool cache = prefs.HasKey("dataNetwork");
  // A value stored by the last run wins over the built-in document.
  auto stored = [&prefs](const char* key, const std::string& builtIn) {
    return prefs.HasKey(key) ? prefs.GetString(key, builtIn) : builtIn;
  };
  // Only these three keys get a default here; the eight network-specific ones get none.
  std::map<std::string, std::string> defaults;
  defaults["dataNetwork"] = stored("dataNetwork", settings->DataNetworkDefault());
  defaults["ads_config"] = stored("ads_config", settings->AdsConfigsDefault());
  defaults["custom_config"] = stored("custom_config", settings->CustomConfigsDefault());
  auto& service = sdk::RemoteConfigService::Of(engine());
  service.SetDefaults(std::move(defaults));
  Overlay(std::string("RemoteConfig configured and ready, cache: ") + (cache ? "True" : "False"));
  engine::Ref<RemoteConfig> self(this);
  service.FetchAsync(0, [self](sdk::TaskStatus status) {
    if (RemoteConfig* rc = self.get()) rc->OnFetched(status);
  });
}

void RemoteConfig::OnFetched(sdk::TaskStatus status) {
  auto& service = sdk::RemoteConfigService::Of(engine());
  if (status != sdk::TaskStatus::Completed) {
    Overlay("Fetch canceled");
    RefrectProperties();
    return;
  }
  const sdk::ConfigInfo& info = service.Info();
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Success: {
      engine::Ref<RemoteConfig> self(this);
      // The new values are read only after activation has answered, whatever its result. The
      // return below keeps them from being read a second time at the end of the method.
      service.ActivateAsync([self](sdk::TaskStatus, bool) {
        if (RemoteConfig* rc = self.get()) rc->RefrectProperties();
      });
      Overlay("Remote data loaded and ready (last fetch time " + LocalTimeText(info.fetchTimeMs) + ").");
      return;
    }
    case sdk::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
        Overlay("Fetch throttled until " + LocalTimeText(info.throttledEndTimeMs));
      else
        Overlay("Fetch failed for unknown reason");
      // A failed or pending fetch still goes on to read the values, so waiters are not left
      // hanging.
      break;
    case sdk::LastFetchStatus::Pending:
      Overlay("Latest Fetch call still pending.");
      break;
  }
  RefrectProperties();
}

void RemoteConfig::RefrectProperties() {
  auto& service = sdk::RemoteConfigService::Of(engine());
  // Field cannot return null here, because each key comes from kKeys.
  for (const char* key : kKeys) *Field(key) = service.GetValue(key).stringValue;
  OnAllJsonsComplete.Invoke();
  if (adsFacade.InitDataNetwork) adsFacade.InitDataNetwork(data_network);
  engine::PrefStore& prefs = engine().prefs();
  // Stored after the listeners and the facade have run, so a change a listener makes to a field is
  // stored too.
  for (const char* key : kKeys) prefs.SetString(key, *Field(key));
  // Set before the waiters run, so one that calls WhenDataFetched again is served at once instead
  // of being queued.
  isDataFetched = true;
  // The waiters move to a local list, so the loop does not walk the member while callbacks run,
  // and a later read does not call them again.
  auto waiters = std::move(fetchedWaiters_);
  fetchedWaiters_.clear();
  for (auto& done : waiters)
    if (done) done();
}

void RemoteConfig::WhenDataFetched(std::function<void()> done) {
  if (isDataFetched) {
    if (done) done();
    return;
  }
  fetchedWaiters_.push_back(std::move(done));
}

void RemoteConfig::CannotDetectUserFetchComplete() {
  ApplyAdsAndComplete();
}

// `ads_config` must already hold the chosen variant. Facade calls that are not set are skipped,
// and OnFetchComplete runs either way.
void RemoteConfig::ApplyAdsAndComplete() {
  if (adsFacade.InitAdsConfig) adsFacade.InitAdsConfig(ads_config);
  if (adsFacade.InitMediation) adsFacade.InitMediation();
  OnFetchComplete.Invoke();
}

void RemoteConfig::Overlay(std::string line) {
  // Logged before the move below, which leaves `line` without a dependable value.
  engine::LogInfo("{}", line);
  overlayLines.push_back(std::move(line));
}

}  // namespace Tern_Library::NET
