/*
 * Fetches configuration values over HTTP and serves them by key. Values move in two steps:
 * OnAnswer puts a readable document into fetched_, and only ActivateAsync moves it to active_,
 * which GetValue consults before defaults_ and which is stored in SQLite. FetchAsync first tries
 * to answer without the network, from the running, fresh, throttled and offline cases in that
 * order. One request runs at a time, with its id in running_ and its callback in done_. A failed
 * fetch still ends as Completed, so callers must read info_ to learn the outcome.
 */
#include "sdk/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/net/HttpService.h"
#include "engine/prefs/SqliteDatabase.h"
#include "sdk/common/DelayedCalls.h"

namespace sdk {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS active_values(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS fetch_info(name TEXT PRIMARY KEY, value INTEGER NOT NULL);";
constexpr int64_t kDefaultThrottleSeconds = 60;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The document's values by key; nothing when it is not a JSON object.
std::optional<std::map<std::string, std::string>> ReadDocument(const std::string& body, std::string& why) {
  engine::JsonError error;
  const auto doc = engine::Json::Parse(body, &error);
  if (!doc || !doc->isObject()) {
    why = doc ? "not a JSON object" : error.ToString();
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : doc->members()) {
    // A skipped null leaves the key absent, so GetValue falls back to its default.
    if (value.isNull()) continue;
    values[key] = value.isString() ? value.StringRef() : value.Dump();
  }
  return values;
}

}  // namespace

RemoteConfigSettings RemoteConfigSettings::FromEnvironment() {
  RemoteConfigSettings s;
  if (const char* url = std::getenv("GROCER_REMOTE_CONFIG_URL")) s.url = url;
  if (const char* timeout = std::getenv("GROCER_REMOTE_CONFIG_TIMEOUT")) {
    char* end = nullptr;
    const double seconds = std::strtod(timeout, &end);
    // "2.5" gives 2.5 s; "abc", where strtod reads nothing, and "0" or "3600", which are out of
    // range, leave the default of 10 s.
    if (end != timeout && seconds > 0 && seconds < 3600) s.timeoutSeconds = seconds;
  }
  return s;
}

RemoteConfigService::RemoteConfigService(engine::Engine& engine)
    : engine_(engine), settings_(RemoteConfigSettings::FromEnvironment()) {
  const auto& dir = engine_.options().dataDir;
  db_ = engine::SqliteDatabase::Open(dir.empty() ? dir : dir / "remote_config.sqlite3", kSchema);
  LoadActive();
}

// Defined here because destroying db_ needs the complete SqliteDatabase type, which the header
// only declares.
RemoteConfigService::~RemoteConfigService() = default;

// Even with a zero delay the call goes through DelayedCalls, so `done` never runs inside the
// FetchAsync call that caused it.
void RemoteConfigService::FinishSoon(TaskStatus status, std::function<void(TaskStatus)> done) {
  DelayedCalls::Of(engine_).After(0, [status, done = std::move(done)] {
    if (done) done(status);
  });
}

void RemoteConfigService::FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) {
  if (running_) {
    // The running request keeps its own callback in done_; this caller is told Completed with the
    // status Pending and does not hear the request's result.
    info_.lastFetchStatus = LastFetchStatus::Pending;
    FinishSoon(TaskStatus::Completed, std::move(done));
    return;
  }
  const int64_t now = NowMs();
  // The last successful fetch (this run or a stored one) is still fresh: its values stand.
  if (info_.fetchTimeMs > 0 && cacheExpirationSeconds > 0 && now - info_.fetchTimeMs < cacheExpirationSeconds * 1000) {
    // With an expiry of 3600, a fetch 600 s old ends here (600,000 is below 3,600,000 ms). An
    // expiry of 0 skips this case and goes on to the checks below.
    info_.lastFetchStatus = LastFetchStatus::Success;
    FinishSoon(TaskStatus::Completed, std::move(done));
    return;
  }
  // Moves `done` away, so it can run only once per call; each use returns straight after it.
  auto fail = [&](FetchFailureReason reason) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    FinishSoon(TaskStatus::Completed, std::move(done));
  };
  // Tested after the cache, so fresh values still count as Success during a throttle. The end time
  // is not stored, so a throttle lasts no longer than the run.
  if (now < info_.throttledEndTimeMs) return fail(FetchFailureReason::Throttled);
  if (settings_.url.empty() || !engine_.device().internetReachable) {
    engine::LogInfo("remote config: offline (no {}), the active or default values stay",
                    settings_.url.empty() ? "URL set" : "internet");
    return fail(FetchFailureReason::Error);
  }
  engine::HttpRequest request;
  request.url = settings_.url;
  request.timeoutSeconds = settings_.timeoutSeconds;
  // Connecting gets at most 5 s of the whole: a timeout of 10 gives 5, a timeout of 3 gives 3.
  request.connectTimeoutSeconds = std::min(settings_.timeoutSeconds, 5.0);
  request.headers = {{"Accept", "application/json"}};
  info_.lastFetchStatus = LastFetchStatus::Pending;
  done_ = std::move(done);
  running_ =
      engine::HttpService::Of(engine_).Send(std::move(request), [this](const engine::HttpResponse& r) { OnAnswer(r); });
}

void RemoteConfigService::CancelFetch() {
  // Leaves running_ and done_ alone; OnAnswer clears them and ends the task as Canceled when the
  // response carries that error.
  if (running_) engine::HttpService::Of(engine_).Cancel(running_);
}

void RemoteConfigService::OnAnswer(const engine::HttpResponse& response) {
  // The request's state is cleared before the callback runs, so `done` may start another fetch.
  // With running_ still set, that fetch would be answered as Pending, and clearing done_
  // afterwards would wipe its callback.
  running_ = 0;
  auto done = std::move(done_);
  done_ = nullptr;
  const std::string where = engine::UrlForLog(settings_.url);
  auto finish = [&](TaskStatus status) {
    if (done) done(status);
  };
  if (response.error == engine::HttpError::Cancelled) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    return finish(TaskStatus::Canceled);
  }
  if (response.error == engine::HttpError::InvalidUrl) {
    engine::LogError("remote config: {} is not an http or https URL ({})", where, response.errorText);
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    return finish(TaskStatus::Faulted);
  }
  // Failure with Error is set up front for all the early returns below; the 429 case changes the
  // reason, and the end of the method changes the status to Success.
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = FetchFailureReason::Error;
  if (response.error != engine::HttpError::None) {
    engine::LogWarning("remote config: fetching {} failed: {}", where, response.errorText);
    return finish(TaskStatus::Completed);
  }
  if (response.status == 429) {
    int64_t seconds = kDefaultThrottleSeconds;
    if (auto it = response.headers.find("retry-after"); it != response.headers.end()) {
      char* end = nullptr;
      const long long parsed = std::strtoll(it->second.c_str(), &end, 10);
      // "120" throttles for 120 s. A date, which does not begin with a number, a negative value or
      // one of 86400 and above keeps the default of 60 s.
      if (end != it->second.c_str() && parsed >= 0 && parsed < 86400) seconds = parsed;
    }
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    info_.throttledEndTimeMs = NowMs() + seconds * 1000;
    engine::LogWarning("remote config: {} throttles fetches for {} s", where, seconds);
    return finish(TaskStatus::Completed);
  }
  if (!response.ok()) {
    engine::LogWarning("remote config: {} answered HTTP {}", where, response.status);
    return finish(TaskStatus::Completed);
  }
  std::string why;
  auto values = ReadDocument(response.body, why);
  if (!values) {
    engine::LogWarning("remote config: the document from {} is unreadable ({}); nothing fetched", where, why);
    return finish(TaskStatus::Completed);
  }
  // Replaces the whole set, including one fetched earlier but not yet activated. The failures
  // above leave that earlier set waiting.
  fetched_ = std::move(*values);
  // A flag rather than a test for an empty map, because an empty JSON object is a valid document
  // and activating it clears the active values.
  hasFetched_ = true;
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTimeMs = NowMs();
  engine::LogInfo("remote config: fetched {} values from {}", fetched_.size(), where);
  finish(TaskStatus::Completed);
}

void RemoteConfigService::ActivateAsync(std::function<void(TaskStatus, bool)> done) {
  const bool activated = hasFetched_;
  if (activated) {
    // The active set is replaced, not merged: a key missing from the new document goes back to its
    // default.
    active_ = std::move(fetched_);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    fetched_.clear();
    hasFetched_ = false;
    StoreActive();
  }
  DelayedCalls::Of(engine_).After(0, [activated, done = std::move(done)] {
    if (done) done(TaskStatus::Completed, activated);
  });
}

ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
  // Presence decides, not content: an active empty string still wins over a default.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

std::vector<std::string> RemoteConfigService::ActiveKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : active_) keys.push_back(key);
  return keys;
}

void RemoteConfigService::LoadActive() {
  if (!db_) return;
  auto values = db_->Prepare("SELECT key, value FROM active_values");
  while (values.Step()) active_[values.ColumnText(0)] = values.ColumnText(1);
  auto fetchTime = db_->Prepare("SELECT value FROM fetch_info WHERE name = 'fetch_time'");
  if (fetchTime.Step()) info_.fetchTimeMs = fetchTime.ColumnInt(0);
}

void RemoteConfigService::StoreActive() {
  if (!db_) return;
  engine::SqliteTransaction tx(*db_);
  // Each later step depends on `ok`, so a failed delete, insert or time update skips Commit and a
  // partial set is never committed. active_ already holds the new values by then, whatever happens
  // here.
  bool ok = tx.active() && db_->Exec("DELETE FROM active_values");
  auto insert = db_->Prepare("INSERT INTO active_values(key, value) VALUES(?1, ?2)");
  for (auto it = active_.begin(); ok && it != active_.end(); ++it) {
    insert.Bind(1, it->first);
    insert.Bind(2, it->second);
    ok = insert.Run();
  }
  auto time = db_->Prepare("INSERT OR REPLACE INTO fetch_info(name, value) VALUES('fetch_time', ?1)");
  // Stored together with the values it belongs to. A fetch that is never activated leaves the
  // older time in the database, so the next run does not count values it no longer has as fresh.
  time.Bind(1, info_.fetchTimeMs);
  ok = ok && time.Run() && tx.Commit();
  if (!ok) engine::LogError("remote config: the activated values could not be stored; they last this run only");
}

}  // namespace sdk
