#pragma once
// What every fuzz target shares: one headless engine for the whole run (preferences in memory,
// the game's own assets), a quiet logger, and the input split into a selector byte and text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace grocer::fuzz {

/// The engine of the run, made on first use with the game's components registered.
engine::Engine& FuzzEngine();

/// Drops what one input logged: error lines are kept for the run report and would pile up.
inline void ForgetLog() {
  engine::Logger::Instance().ClearErrors();
}

/// The first byte of an input picks a case among `count`; the rest is the text read.
struct Selected {
  size_t which = 0;
  std::string_view text;
};
inline Selected Select(const uint8_t* data, size_t size, size_t count) {
  if (size == 0) return {};
  return {data[0] % count, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
}

}  // namespace grocer::fuzz
