#pragma once
// The window the drawing benchmarks draw into: no vsync, so frames are timed as drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

/// A window without vsync, or null with the benchmark skipped (no display, or no GL context).
inline std::unique_ptr<engine::Window> OpenBenchWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return nullptr;
  }
  std::string error;
  engine::Window::Settings settings;
  settings.vsync = false;
  auto window = engine::Window::Open(settings, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}
