#pragma once
// How the store progressed since the engine started, for the run report. Never reset or saved.
#include <cstdint>
#include <vector>

#include "engine/app/Engine.h"

namespace Game::Scripts::MainUI {

struct ProgressTotals final : engine::EngineService {
  explicit ProgressTotals(engine::Engine&) {}
  /// Level-up panels opened.
  int64_t levelUps = 0;
  /// Day reports closed (each starts the next day).
  int64_t daysCompleted = 0;
  /// Tax taken by the day reports, less what refunds gave back.
  double taxPaid = 0;
  /// Customers served in each day closed, oldest first (the first counts from the start).
  std::vector<int64_t> customersByDay;
  /// Customers served when the last day was closed.
  int64_t customersAtLastClose = 0;

  static ProgressTotals& Of(engine::Engine& e) { return e.RequireService<ProgressTotals>(); }
};

}  // namespace Game::Scripts::MainUI
