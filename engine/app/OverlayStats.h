#pragma once
// Named numbers that game code reports for the developer overlay ("customers", "cashiers"), so
// the overlay shows them without the engine knowing the game. Headless it is just a table.
#include <map>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"

namespace engine {

class OverlayStats : public EngineService {
 public:
  explicit OverlayStats(Engine&) {}

  /// Sets a number, adding it when new.
  void Set(std::string_view name, double value) { values_[std::string(name)] = value; }
  /// Adds to a number (from 0 when new).
  void Add(std::string_view name, double delta) { values_[std::string(name)] += delta; }
  void Remove(std::string_view name) {
    if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
  }
  /// The number, or `fallback` when none is set.
  double Get(std::string_view name, double fallback = 0) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
  }
  /// Every number by name, in name order.
  const std::map<std::string, double, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, double, std::less<>> values_;
};

}  // namespace engine
