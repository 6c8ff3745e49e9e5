/*
 * Turns a JSON text into sandbox ad settings and answers lookups by ad format and by unit id.
 * Parse reads the top-level members first, then builds each entry of "units" on a copy of the
 * default unit, and brings numbers into range last. A syntax error, a non-object or a problem
 * reported for a field rejects the whole text, so the caller gets a complete profile or none.
 */
#include "sdk/ads/SandboxProfile.h"

#include <algorithm>

#include "engine/json/JsonFields.h"

namespace sdk {

namespace {

// The members of a profile other than its unit table.
struct ProfileHead {
  SandboxProfile* p;
  template <class V>
  void VisitFields(V& v) {
    v("threads", p->threads);
    v("initSeconds", p->initSeconds);
    v("closeDelaySeconds", p->closeDelaySeconds);
    v("interstitialSeconds", p->interstitialSeconds);
    v("rewardedSeconds", p->rewardedSeconds);
    v("appOpenSeconds", p->appOpenSeconds);
    v("seed", p->seed);
    v("defaultUnit", p->defaultUnit);
  }
};

void Clamp(UnitProfile& u) {
  u.latencySeconds = std::max(0.0, u.latencySeconds);
  u.fillRate = std::clamp(u.fillRate, 0.0, 1.0);
  u.ecpm = std::max(0.0, u.ecpm);
  u.showFailRate = std::clamp(u.showFailRate, 0.0, 1.0);
}

}  // namespace

float SandboxProfile::SecondsOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Rewarded:
      return rewardedSeconds;
    case AdFormat::AppOpen:
      return appOpenSeconds;
    default:
      return interstitialSeconds;
  }
}

const UnitProfile& SandboxProfile::Unit(const std::string& unitId) const {
  auto it = units.find(unitId);
  // An id with no entry gets defaultUnit. The result refers into this profile, so it must not
  // outlive it.
  return it == units.end() ? defaultUnit : it->second;
}

std::optional<SandboxProfile> SandboxProfile::Parse(std::string_view text, std::string* error) {
  engine::JsonError parseError;
  const auto json = engine::Json::Parse(text, &parseError);
  if (!json || !json->isObject()) {
    if (error) *error = json ? "expected an object" : parseError.ToString();
    return std::nullopt;
  }
  SandboxProfile profile;
  ProfileHead head{&profile};
  std::vector<std::string> problems;
  // This has to run before the units are read, because each unit starts as a copy of defaultUnit.
  engine::FromJson(*json, head, engine::MissingMember::KeepDefault, "ads profile", &problems);
  if (const engine::Json* units = json->Find("units"); units && units->isObject()) {
    for (const auto& [id, desc] : units->members()) {
      UnitProfile unit = profile.defaultUnit;  // a unit names only what differs
      std::vector<std::string> unitProblems;
      engine::FromJson(desc, unit, engine::MissingMember::KeepDefault, "ads profile unit " + id, &unitProblems);
      problems.insert(problems.end(), unitProblems.begin(), unitProblems.end());
      profile.units[id] = std::move(unit);
    }
  }
  if (!problems.empty()) {
    // One problem is enough to reject the profile, and only the first is reported.
    if (error) *error = problems.front();
    return std::nullopt;
  }
  profile.threads = std::clamp(profile.threads, 1, 16);
  profile.initSeconds = std::max(0.0, profile.initSeconds);
  profile.closeDelaySeconds = std::max(0.0f, profile.closeDelaySeconds);
  profile.interstitialSeconds = std::max(0.0f, profile.interstitialSeconds);
  profile.rewardedSeconds = std::max(0.0f, profile.rewardedSeconds);
  profile.appOpenSeconds = std::max(0.0f, profile.appOpenSeconds);
  Clamp(profile.defaultUnit);
  // Units copied defaultUnit before it was clamped, so each needs its own pass: a default fillRate
  // of 1.4 inherited by a unit becomes 1 here.
  for (auto& [id, unit] : profile.units) Clamp(unit);
  return profile;
}

}  // namespace sdk
