#pragma once
// Where the shop was opened from, as reported to analytics.

namespace Game::Scripts {

struct LOCATION {
  static constexpr const char* ENERGY = "energy";
  static constexpr const char* CASH = "cash";
  static constexpr const char* COMPUTER = "computer";
};

}  // namespace Game::Scripts
