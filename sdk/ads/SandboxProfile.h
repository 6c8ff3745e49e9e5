#pragma once
// How the sandbox ad services behave: how many SDK threads answer, how long loads and ads take,
// and per ad unit the fill rate, the eCPM and the error code of a no-fill. The game reads the
// asset "sandbox/ads_profile.json"; tests pass their own text.
//
//   {"threads": 2, "initSeconds": 0.5, "closeDelaySeconds": 2,
//    "interstitialSeconds": 5, "rewardedSeconds": 15, "appOpenSeconds": 4, "seed": 1,
//    "defaultUnit": {"latencySeconds": 1, "fillRate": 0.9, "ecpm": 5, "errorCode": 0,
//                    "network": "Sandbox Network", "showFailRate": 0, "outcomes": []},
//    "units": {"<ad unit id>": {... any member of defaultUnit, the rest inherited ...}}}
//
// `outcomes` scripts a unit's next loads: 0 fills, any other number fails with that code; once
// they are used up the fill rate decides, drawn from a generator seeded with `seed`. An error
// code of 0 means the service's own no-fill code.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/AdTypes.h"

namespace sdk {

struct UnitProfile {
  double latencySeconds = 1;
  /// Share of loads that fill, 0 to 1.
  double fillRate = 1;
  /// Revenue in US dollars per thousand impressions.
  double ecpm = 5;
  int errorCode = 0;
  std::string network = "Sandbox Network";
  /// Share of shows that fail to display, 0 to 1.
  double showFailRate = 0;
  std::vector<int> outcomes;

  template <class V>
  void VisitFields(V& v) {
    v("latencySeconds", latencySeconds);
    v("fillRate", fillRate);
    v("ecpm", ecpm);
    v("errorCode", errorCode);
    v("network", network);
    v("showFailRate", showFailRate);
    v("outcomes", outcomes);
  }
};

struct SandboxProfile {
  int threads = 2;
  /// Time the services take to report themselves initialised.
  double initSeconds = 0.5;
  /// A finished full-screen ad closes by itself this long after its countdown ends.
  float closeDelaySeconds = 2;
  float interstitialSeconds = 5;
  float rewardedSeconds = 15;
  float appOpenSeconds = 4;
  uint64_t seed = 1;
  UnitProfile defaultUnit;
  std::map<std::string, UnitProfile> units;

  /// Length of a full-screen ad of `format`.
  float SecondsOf(AdFormat format) const;
  /// The unit's settings, or the default unit's.
  const UnitProfile& Unit(const std::string& unitId) const;

  /// Reads a profile; out-of-range values are brought into range. Nothing, with `error` filled,
  /// when the text is not a profile.
  static std::optional<SandboxProfile> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace sdk
