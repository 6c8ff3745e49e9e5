#pragma once
// What the built-in player did in this run, for the run report: its actions by kind, its sales
// by way of payment, its orders and the game time it spent on each activity.
#include <cstdint>
#include <map>
#include <string>

#include "engine/app/Engine.h"

namespace engine {
class Json;
}

namespace Game::Scripts::AutoPlay {

struct AutoPlayStats final : engine::EngineService {
  explicit AutoPlayStats(engine::Engine&) {}

  static AutoPlayStats& Of(engine::Engine& e) { return e.RequireService<AutoPlayStats>(); }

  /// Ordered maps: the report lists kinds in the same order in every run.
  std::map<std::string, int64_t> actions;
  std::map<std::string, double> gameSecondsByActivity;
  int64_t salesByCard = 0;
  int64_t salesByCash = 0;
  int64_t orders = 0;

  void Count(const std::string& kind) { ++actions[kind]; }
  void Spend(const std::string& activity, double gameSeconds) { gameSecondsByActivity[activity] += gameSeconds; }
};

/// Adds the "autoplay" object to the run report when the built-in player ran.
void FillAutoPlayReport(engine::Engine& engine, engine::Json& report);

}  // namespace Game::Scripts::AutoPlay
