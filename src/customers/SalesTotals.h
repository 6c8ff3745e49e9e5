#pragma once
// What the checkouts have sold since the engine started, for the run report. Unlike the day's
// record it is never reset or saved.
#include <cstdint>

#include "engine/app/Engine.h"

namespace Game::Scripts::GamePlay {

struct SalesTotals final : engine::EngineService {
  explicit SalesTotals(engine::Engine&) {}
  /// Sales completed, by the player or by hired cashiers.
  int64_t customersServed = 0;
  /// Money the sales credited.
  double revenue = 0;

  static SalesTotals& Of(engine::Engine& e) { return e.RequireService<SalesTotals>(); }
};

}  // namespace Game::Scripts::GamePlay
