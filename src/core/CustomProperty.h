#pragma once
// Play counters reported to analytics: since the level began ("LevelProperty"), since the day
// began ("TimeProperty") and for the checkout visit in progress (never stored).
#include <string>
#include <string_view>

namespace Game::Scripts {

class CustomProperty {
 public:
  /// Seconds of game time.
  float play_time = 0;
  float cash_earn = 0;
  float cash_spend = 0;
  int energy_earn = 0;
  int energy_spend = 0;
  int customer_number = 0;

  /// The record stored under `key`, or a zero record; either way it remembers `key`.
  static CustomProperty Load(std::string_view key);
  /// Writes the record under its key and flushes the store; a record without a key is never
  /// stored.
  void Save() const;
  /// Zeroes the six counters.
  void Reset();
  const std::string& key() const { return key_; }

  template <class V>
  void VisitFields(V& v) {
    v("play_time", play_time);
    v("cash_earn", cash_earn);
    v("cash_spend", cash_spend);
    v("energy_earn", energy_earn);
    v("energy_spend", energy_spend);
    v("customer_number", customer_number);
  }

 private:
  std::string key_;
};

}  // namespace Game::Scripts
