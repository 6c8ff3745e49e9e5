/*
 * Collects events in memory, commits them to the journal in groups and drives the uploader from a
 * system run in the engine's input phase. An event goes from LogEvent to buffer_, through Flush
 * into the journal, and the uploader reads it back from there, so nothing is posted before it is
 * committed. The uploader holds its own copy of the upload settings, which the setters here pass
 * on after a change.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace sdk {

namespace {

std::filesystem::path JournalFile(const engine::Engine& engine) {
  const auto& dir = engine.options().dataDir;
  // An empty data directory stays an empty path; joining it would name a file in the working
  // directory.
  return dir.empty() ? dir : dir / "analytics.sqlite3";
}

engine::Json ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
  engine::Json object = engine::Json::MakeObject();
  for (const auto& p : parameters) std::visit([&](const auto& v) { object.Set(p.name, engine::Json(v)); }, p.value);
  return object;
}

}  // namespace

AnalyticsSettings AnalyticsSettings::FromEnvironment() {
  AnalyticsSettings s;
  if (const char* url = std::getenv("GROCER_ANALYTICS_URL")) s.upload.collectorUrl = url;
  return s;
}

AnalyticsService::AnalyticsService(engine::Engine& engine)
    : engine_(engine),
      settings_(AnalyticsSettings::FromEnvironment()),
      journal_(JournalFile(engine)),
      uploader_(engine, journal_) {
  uploader_.SetSettings(settings_.upload);
  lastCommit_ = engine_.time().unscaledTime();
  // After the answers and the sandbox's calls of the frame.
  systemId_ = engine_.AddSystem(engine::FramePhase::Input, 2, [this] { Tick(); });
}

AnalyticsService::~AnalyticsService() {
  // Stops the frame calls before the last commit; journal_ still exists here, as members are
  // destroyed after this body.
  engine_.RemoveSystem(systemId_);
  Flush();
}

void AnalyticsService::SetSettings(AnalyticsSettings settings) {
  settings_ = std::move(settings);
  uploader_.SetSettings(settings_.upload);
}

void AnalyticsService::SetCollectorUrl(std::string url) {
  settings_.upload.collectorUrl = std::move(url);
  uploader_.SetSettings(settings_.upload);
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  // The user properties are written out now, so a later change leaves this event as it was.
  buffer_.push_back({0, AnalyticsJournal::NowText(), name, ParametersJson(parameters).Dump(), userProperties_.Dump()});
  ++counts_[name];
  if (static_cast<int>(buffer_.size()) >= settings_.commitEvents) Flush();
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  userProperties_.Set(name, value);
}

bool AnalyticsService::Flush() {
  // Set before the attempt, so Tick retries a failed write after commitSeconds instead of every
  // frame.
  lastCommit_ = engine_.time().unscaledTime();
  if (buffer_.empty()) return true;
  if (!journal_.Append(buffer_)) {
    // Kept for the next try: a locked or full disk may recover. A journal that never opened
    // would grow the buffer without end, so the oldest go past a bound.
    engine::LogError("analytics: {} events could not be written to the journal yet", buffer_.size());
    constexpr size_t kMaxBuffered = 10000;
    // With 10003 events waiting, the first 3 are erased.
    if (buffer_.size() > kMaxBuffered)
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(buffer_.size() - kMaxBuffered));
    return false;
  }
  buffer_.clear();
  return true;
}

void AnalyticsService::Tick() {
  const double now = engine_.time().unscaledTime();
  if (!buffer_.empty() && now - lastCommit_ >= settings_.commitSeconds) Flush();
  uploader_.Tick(now);
}

}  // namespace sdk
