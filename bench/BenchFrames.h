#pragma once
// How many frames the frame benchmarks time: GROCER_BENCH_FRAMES, else 1200 (20 s of game
// time). Every frame benchmark runs exactly that many, so the game and its bare reference time
// the same frames from the same start.
#include <cstdlib>

namespace grocer::bench {

inline int TimedFrames() {
  const char* env = std::getenv("GROCER_BENCH_FRAMES");
  const int frames = env ? std::atoi(env) : 0;
  return frames > 0 ? frames : 1200;
}

}  // namespace grocer::bench
