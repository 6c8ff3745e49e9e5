#pragma once
// Sandbox analytics: a test service of our own in place of the phone's analytics SDK. Events and
// user properties are kept in a journal a developer can read (<data dir>/analytics.sqlite3, see
// AnalyticsJournal.h) and, when a collector URL is set, posted to it in batches
// (AnalyticsUploader.h).
//
// When an event counts as logged: LogEvent keeps it in memory; the buffer is committed to the
// journal as one transaction once it holds `commitEvents` events, once `commitSeconds` of real
// time have passed since the last commit (checked every frame), at Flush (the library flushes at
// pause and quit) and when the service goes. A committed event survives a crash of the process;
// at most the events of the last `commitSeconds` before a crash, fewer than `commitEvents`, are
// lost.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/AnalyticsParameter.h"
#include "sdk/analytics/AnalyticsUploader.h"

namespace sdk {

struct AnalyticsSettings {
  int commitEvents = 20;
  double commitSeconds = 1;
  /// GROCER_ANALYTICS_URL gives the first collector URL.
  UploadSettings upload;
  static AnalyticsSettings FromEnvironment();
};

class AnalyticsService final : public engine::EngineService {
 public:
  explicit AnalyticsService(engine::Engine& engine);
  ~AnalyticsService() override;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  static AnalyticsService& Of(engine::Engine& engine) { return engine.RequireService<AnalyticsService>(); }

  void SetSettings(AnalyticsSettings settings);
  const AnalyticsSettings& settings() const { return settings_; }
  /// The collector URL alone (the app's flag); empty posts nothing.
  void SetCollectorUrl(std::string url);

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
  /// Sets a user property; every later event carries it.
  void SetUserProperty(const std::string& name, const std::string& value);
  /// Commits the buffered events now; false (logged) when the journal could not take them.
  bool Flush();

  /// Events logged in this run, by name.
  const std::map<std::string, int>& eventCounts() const { return counts_; }
  const engine::Json& userProperties() const { return userProperties_; }
  AnalyticsJournal& journal() { return journal_; }
  AnalyticsUploader& uploader() { return uploader_; }
  size_t buffered() const { return buffer_.size(); }

 private:
  void Tick();

  engine::Engine& engine_;
  AnalyticsSettings settings_;
  AnalyticsJournal journal_;
  AnalyticsUploader uploader_;
  int systemId_ = 0;
  std::vector<JournalEvent> buffer_;
  double lastCommit_ = 0;
  engine::Json userProperties_ = engine::Json::MakeObject();
  std::map<std::string, int> counts_;
};

}  // namespace sdk
