/*
 * Sends unsent journal rows as one JSON POST at a time and records the result. Tick gathers and
 * sends a batch; OnAnswer later marks it sent or sets a longer wait, and the two meet in inFlight_
 * and nextAttempt_, which decide whether the next Tick may send. Rows stay unsent in the journal
 * until an accepted answer, so a retry simply reads them again.
 */
#include "sdk/analytics/AnalyticsUploader.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/net/HttpService.h"
#include "sdk/analytics/AnalyticsJournal.h"

namespace sdk {

namespace {

// A stored JSON text as a value; a row that no longer parses travels as its text.
engine::Json Embedded(const std::string& text) {
  auto parsed = engine::Json::Parse(text);
  return parsed ? std::move(*parsed) : engine::Json(text);
}

}  // namespace

void AnalyticsUploader::Tick(double now) {
  if (settings_.collectorUrl.empty() || inFlight_ || now < nextAttempt_) return;
  // A batch size of zero or less still asks for one event.
  const auto events = journal_.Unsent(std::max(1, settings_.batchSize));
  if (events.empty()) return;

  engine::Json body = engine::Json::MakeObject();
  body.Set("install_id", journal_.installId());
  engine::Json list = engine::Json::MakeArray();
  for (const auto& e : events) {
    engine::Json item = engine::Json::MakeObject();
    item.Set("id", e.id);
    item.Set("time", e.time);
    item.Set("name", e.name);
    item.Set("params", Embedded(e.params));
    item.Set("user_properties", Embedded(e.userProperties));
    list.Push(std::move(item));
  }
  body.Set("events", std::move(list));

  engine::HttpRequest request;
  request.method = "POST";
  request.url = settings_.collectorUrl;
  request.timeoutSeconds = settings_.timeoutSeconds;
  request.connectTimeoutSeconds = std::min(settings_.timeoutSeconds, 5.0);
  request.maxResponseBytes = 64 * 1024;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body.Dump();
  // Set before Send, so an answer arriving during the call would still leave the flag cleared.
  inFlight_ = true;
  // The last id stands for the whole batch, which relies on Unsent giving the oldest rows first.
  const int64_t lastId = events.back().id;
  engine::HttpService::Of(engine_).Send(std::move(request), [this, lastId](const engine::HttpResponse& r) {
    const std::string why = r.error != engine::HttpError::None ? r.errorText : "HTTP " + std::to_string(r.status);
    OnAnswer(r.ok(), lastId, why, engine_.time().unscaledTime());
  });
}

void AnalyticsUploader::OnAnswer(bool ok, int64_t lastId, const std::string& why, double now) {
  inFlight_ = false;
  if (ok) {
    journal_.MarkSent(lastId, AnalyticsJournal::NowText());
    ++batchesSent_;
    retryDelay_ = 0;
    nextAttempt_ = now;
    return;
  }
  ++failures_;
  // With the defaults the waits run 1, 2, 4, 8, 16, 32 and then 60, as 64 is capped.
  retryDelay_ = retryDelay_ <= 0 ? settings_.firstRetrySeconds : std::min(retryDelay_ * 2, settings_.maxRetrySeconds);
  nextAttempt_ = now + retryDelay_;
  engine::LogWarning("analytics: posting to {} failed ({}); trying again in {} s",
                     engine::UrlForLog(settings_.collectorUrl), why, retryDelay_);
}

}  // namespace sdk
