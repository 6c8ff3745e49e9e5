#pragma once
// Sandbox attribution: a test service of our own in place of the phone's attribution SDK. It
// reports itself enabled, answers the player's acquisition source after the latency of its
// profile (or never), says which of its types exist (the library addresses them by name, for
// either of two SDK generations), and records the ad and purchase revenue it is given.
//
// Profile from GROCER_ATTRIBUTION: "<network>[@<seconds>]" (a network name such as "Organic",
// "Google Ads ACI", "AppLovin", "Mintegral", "Unity Ads"; the answer's latency in seconds,
// default 0.5), or "never" (no answer comes). Default: "Organic" after 0.5 s.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"

namespace sdk {

/// Which generation's types the SDK carries; None: no attribution SDK at all.
enum class AttributionGeneration { None, V4, V5 };

struct AttributionProfile {
  /// Real seconds after the service starts before it reports itself enabled.
  double enabledAfterSeconds = 0;
  /// Real seconds from the request to the answer; nothing: the answer never comes.
  std::optional<double> answerAfterSeconds = 0.5;
  std::string network = "Organic";
  AttributionGeneration generation = AttributionGeneration::V5;
  static AttributionProfile FromEnvironment();
  /// Reads "<network>[@<seconds>]" or "never"; nothing when the text is malformed.
  static std::optional<AttributionProfile> Parse(std::string_view text);
};

struct AttributionRecord {
  std::string network;
};

struct AdRevenueRecord {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string unit;
  std::string placement;
};

struct RevenueEvent {
  std::string token;
  double revenue = 0;
  std::string currency;
};

class AttributionService final : public engine::EngineService {
 public:
  explicit AttributionService(engine::Engine& engine);
  static AttributionService& Of(engine::Engine& engine) { return engine.RequireService<AttributionService>(); }

  void SetProfile(AttributionProfile profile) { profile_ = std::move(profile); }
  const AttributionProfile& profile() const { return profile_; }

  /// Answers on the main thread, in the next frame, whether the SDK is enabled yet.
  void IsEnabled(std::function<void(bool)> done);
  /// Answers the attribution on the main thread after the profile's latency, or never.
  void GetAttribution(std::function<void(const AttributionRecord&)> done);
  /// Whether the SDK has a type of this full name ("AdjustSdk.AdjustAdRevenue", ...).
  bool HasType(std::string_view typeName) const;

  void TrackAdRevenue(const AdRevenueRecord& record);
  /// Drops (logged) an event without a token, as the SDK does.
  void TrackEvent(const RevenueEvent& event);
  const std::vector<AdRevenueRecord>& adRevenue() const { return adRevenue_; }
  const std::vector<RevenueEvent>& events() const { return events_; }

 private:
  engine::Engine& engine_;
  AttributionProfile profile_;
  double startedAt_ = 0;
  std::vector<AdRevenueRecord> adRevenue_;
  std::vector<RevenueEvent> events_;
};

}  // namespace sdk
