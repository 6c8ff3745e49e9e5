#pragma once
// Posts the journal's committed events to a collector in batches, oldest first, one batch in
// flight at a time; a batch is marked sent only when the collector answered 2xx, so every event
// arrives, in order. A failure (no answer, timeout, any other status) waits and tries the same
// events again, the wait doubling from 1 s up to 60 s; a success sends the next batch at once.
//
// The body is {"install_id": "...", "events": [{"id", "time", "name", "params",
// "user_properties"}, ...]} with params and user_properties as JSON objects. An answer lost after
// the collector stored a batch makes it arrive twice; (install_id, id) names each event, so a
// collector drops the repeat.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace sdk {

class AnalyticsJournal;

struct UploadSettings {
  /// Where batches are posted; empty: nothing is posted.
  std::string collectorUrl;
  int batchSize = 100;
  double timeoutSeconds = 10;
  double firstRetrySeconds = 1;
  double maxRetrySeconds = 60;
};

class AnalyticsUploader {
 public:
  AnalyticsUploader(engine::Engine& engine, AnalyticsJournal& journal) : engine_(engine), journal_(journal) {}

  void SetSettings(UploadSettings settings) { settings_ = std::move(settings); }
  const UploadSettings& settings() const { return settings_; }
  /// Starts a batch when one is due; `now` is the engine's real time.
  void Tick(double now);
  bool inFlight() const { return inFlight_; }
  /// Batches the collector accepted in this run, and failed attempts.
  int batchesSent() const { return batchesSent_; }
  int failures() const { return failures_; }

 private:
  void OnAnswer(bool ok, int64_t lastId, const std::string& why, double now);

  engine::Engine& engine_;
  AnalyticsJournal& journal_;
  UploadSettings settings_;
  bool inFlight_ = false;
  double nextAttempt_ = 0;
  double retryDelay_ = 0;
  int batchesSent_ = 0;
  int failures_ = 0;
};

}  // namespace sdk
