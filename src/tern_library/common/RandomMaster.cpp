/*
 * Turns uniform draws from the engine's random service into percentage chances and weighted picks.
 */
#include "src/tern_library/common/RandomMaster.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace Tern_Library::Common {

engine::Random& RandomMaster::Rng() {
  if (engine::Engine* e = engine::Engine::Current()) return e->random();
  // Only code running outside an engine lands here; it still gets a seeded, repeatable stream.
  static engine::Random fallback(1);
  engine::LogError("RandomMaster used without a running engine");
  return fallback;
}

bool RandomMaster::RandomRate(float rate) {
  // The comparison is strict, so a rate of 0 never succeeds and 100 always does.
  return Rng().Value() * 100.0f < rate;
}

int RandomMaster::RandomRate(std::span<const float> listRate) {
  return IndexOfDraw(listRate, Rng().Value() * 100.0f);
}

int RandomMaster::IndexOfDraw(std::span<const float> listRate, float draw) {
  float sum = 0;
  for (size_t i = 0; i < listRate.size(); ++i) {
    const float next = sum + listRate[i];
    // With weights 20, 30, 50, a draw of 45 misses [0, 20) and falls in [20, 50), giving 1. A zero
    // weight spans nothing and is never picked.
    if (sum <= draw && draw < next) return static_cast<int>(i);
    sum = next;
  }
  return static_cast<int>(listRate.size());
}

}  // namespace Tern_Library::Common
