/*
 * Stands in for an attribution SDK by answering from a configurable profile and keeping the
 * revenue records it receives. The profile is read from the environment at construction and can be
 * replaced later; IsEnabled and GetAttribution answer through DelayedCalls, so the callback does
 * not run inside the request. TrackAdRevenue and TrackEvent append to lists and log.
 */
#include "sdk/attribution/AttributionService.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Log.h"
#include "sdk/common/DelayedCalls.h"

namespace sdk {

std::optional<AttributionProfile> AttributionProfile::Parse(std::string_view text) {
  AttributionProfile p;
  if (text == "never") {
    p.answerAfterSeconds.reset();
    return p;
  }
  const auto at = text.find('@');
  // Without an '@', find gives npos and substr takes the whole text; "Unity Ads@2" splits into
  // "Unity Ads" and 2 seconds.
  p.network = std::string(text.substr(0, at));
  if (at != std::string_view::npos) {
    const std::string seconds(text.substr(at + 1));
    char* end = nullptr;
    const double value = std::strtod(seconds.c_str(), &end);
    // "Organic@" fails as empty and "Organic@2s" because strtod stops at the s. The negated
    // comparison also turns away NaN, which a plain value < 0 would let through; 3600 itself is
    // allowed.
    if (seconds.empty() || *end != '\0' || !(value >= 0) || value > 3600) return std::nullopt;
    p.answerAfterSeconds = value;
  }
  return p;
}

AttributionProfile AttributionProfile::FromEnvironment() {
  const char* text = std::getenv("GROCER_ATTRIBUTION");
  if (!text) return {};
  if (auto p = Parse(text)) return *p;
  engine::LogWarning("GROCER_ATTRIBUTION=\"{}\" is not <network>[@<seconds>] or never; using Organic", text);
  return {};
}

AttributionService::AttributionService(engine::Engine& engine)
    : engine_(engine), profile_(AttributionProfile::FromEnvironment()), startedAt_(engine.time().unscaledTime()) {}

void AttributionService::IsEnabled(std::function<void(bool)> done) {
  DelayedCalls::Of(engine_).After(0, [this, done = std::move(done)] {
    // Elapsed time and profile are read when the call runs, so a SetProfile made in between
    // counts.
    if (done) done(engine_.time().unscaledTime() - startedAt_ >= profile_.enabledAfterSeconds);
  });
}

void AttributionService::GetAttribution(std::function<void(const AttributionRecord&)> done) {
  // The callback is dropped without a call, so a caller that must go on needs its own timeout.
  if (!profile_.answerAfterSeconds) return;
  // The record is copied at the request; a later SetProfile does not change this answer.
  DelayedCalls::Of(engine_).After(*profile_.answerAfterSeconds,
                                  [record = AttributionRecord{profile_.network}, done = std::move(done)] {
                                    if (done) done(record);
                                  });
}

bool AttributionService::HasType(std::string_view typeName) const {
  static constexpr std::array<std::string_view, 3> kV5 = {"AdjustSdk.AdjustAdRevenue", "AdjustSdk.AdjustEvent",
                                                          "AdjustSdk.Adjust"};
  static constexpr std::array<std::string_view, 3> kV4 = {"com.adjust.sdk.AdjustAdRevenue",
                                                          "com.adjust.sdk.AdjustEvent", "com.adjust.sdk.Adjust"};
  switch (profile_.generation) {
    case AttributionGeneration::V5:
      return std::find(kV5.begin(), kV5.end(), typeName) != kV5.end();
    case AttributionGeneration::V4:
      return std::find(kV4.begin(), kV4.end(), typeName) != kV4.end();
    case AttributionGeneration::None:
      break;
  }
  return false;
}

void AttributionService::TrackAdRevenue(const AdRevenueRecord& record) {
  adRevenue_.push_back(record);
  engine::LogDebug("attribution (sandbox): ad revenue {} {} from {} ({})", record.revenue, record.currency,
                   record.network, record.source);
}

void AttributionService::TrackEvent(const RevenueEvent& event) {
  // Only the token is checked; an event with zero revenue is kept.
  if (event.token.empty()) {
    engine::LogWarning("attribution (sandbox): an event without a token is dropped");
    return;
  }
  events_.push_back(event);
  engine::LogDebug("attribution (sandbox): event {} revenue {} {}", event.token, event.revenue, event.currency);
}

}  // namespace sdk
