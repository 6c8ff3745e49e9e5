#pragma once
// Sandbox remote configuration: a test service of our own in place of the phone's remote
// configuration backend. It holds defaults, fetches a document of values over HTTP from a URL
// set by the player or designer, activates fetched values, answers values by key and keeps the
// active values between runs (<data dir>/remote_config.sqlite3). Every answer continues on the
// main thread, in a later frame.
//
// The served document is one JSON object of key -> value; a string value is taken as it stands,
// an object or array as its JSON text, a number or bool as its text, null is ignored. Anything
// else (not JSON, not an object, an HTTP error status, no answer within the timeout) fails the
// fetch with the reason "error" and changes nothing. HTTP 429 fails it as throttled until the
// Retry-After seconds (60 when absent) have passed; fetches before then fail the same way at once.
//
// Fetch outcomes: the task completes (success, or failure with its reason, or pending when a
// fetch is already running and this one was not started), is cancelled (CancelFetch), or faults
// (the URL is not an http or https URL).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"

namespace engine {
class SqliteDatabase;
struct HttpResponse;
}  // namespace engine

namespace sdk {

enum class TaskStatus { Completed, Canceled, Faulted };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
/// Where a value came from: nowhere (empty text), the defaults, or the active fetched values.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigValue {
  std::string stringValue;
  ValueSource source = ValueSource::StaticValue;
};

struct ConfigInfo {
  /// Milliseconds since the epoch of the last successful fetch; 0 before any.
  int64_t fetchTimeMs = 0;
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  /// Milliseconds since the epoch until which fetches fail as throttled.
  int64_t throttledEndTimeMs = 0;
};

struct RemoteConfigSettings {
  /// Where the document is fetched; empty means offline (every fetch fails at once).
  std::string url;
  /// Whole fetch, connecting included.
  double timeoutSeconds = 10;
  /// GROCER_REMOTE_CONFIG_URL and GROCER_REMOTE_CONFIG_TIMEOUT (seconds), when set.
  static RemoteConfigSettings FromEnvironment();
};

class RemoteConfigService final : public engine::EngineService {
 public:
  explicit RemoteConfigService(engine::Engine& engine);
  ~RemoteConfigService() override;

  static RemoteConfigService& Of(engine::Engine& engine) { return engine.RequireService<RemoteConfigService>(); }

  /// Replaces the settings (the app's flag, tests); the environment gives the first ones.
  void SetSettings(RemoteConfigSettings settings) { settings_ = std::move(settings); }
  const RemoteConfigSettings& settings() const { return settings_; }
  /// The URL alone (the app's --remote-config-url); empty is offline.
  void SetUrl(std::string url) { settings_.url = std::move(url); }

  /// Replaces the defaults that answer keys without an active value.
  void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
  /// Fetches unless the last successful fetch is younger than `cacheExpirationSeconds`; `done`
  /// runs on the main thread with the task's status, after Info() has been updated.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done);
  /// Aborts a running fetch: its task ends cancelled.
  void CancelFetch();
  /// Makes the fetched values active (and stored); `done` gets whether anything was fetched
  /// since the last activation.
  void ActivateAsync(std::function<void(TaskStatus, bool activated)> done);

  ConfigValue GetValue(const std::string& key) const;
  const ConfigInfo& Info() const { return info_; }
  /// Keys with an active value.
  std::vector<std::string> ActiveKeys() const;

 private:
  void OnAnswer(const engine::HttpResponse& response);
  void FinishSoon(TaskStatus status, std::function<void(TaskStatus)> done);
  void LoadActive();
  void StoreActive();

  engine::Engine& engine_;
  RemoteConfigSettings settings_;
  std::unique_ptr<engine::SqliteDatabase> db_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::map<std::string, std::string> fetched_;
  bool hasFetched_ = false;
  ConfigInfo info_;
  uint64_t running_ = 0;
  std::function<void(TaskStatus)> done_;
};

}  // namespace sdk
