/*
 * Times whole frames at rising quality levels, stops at the first whose median is over budget and
 * leaves the device on the last level that fitted.
 */
#include "engine/render/QualityProbe.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/RenderQuality.h"
#include "engine/render/Renderer.h"

namespace engine {

int QualityProbe::PickLevel(Engine& engine, Renderer& renderer, const std::function<void()>& present,
                            double targetFps) {
  using Clock = std::chrono::steady_clock;
  // At 60 frames a second this is 1000 / 60 * 0.3 = 5 ms; targets below 1 count as 1.
  const double budgetMs = 1000.0 / std::max(targetFps, 1.0) * kViewShare;
  int chosen = 0;
  for (int level = 0; level < RenderQuality::kLevels; ++level) {
    engine.device().qualityLevel = level;
    renderer.RenderFrame();
    present();
    glFinish();
    std::array<double, kFramesPerLevel> ms{};
    for (double& m : ms) {
      const auto start = Clock::now();
      renderer.RenderFrame();
      present();
      // glFinish waits for the GPU, so the clock covers the drawing and not just the issuing of
      // commands.
      glFinish();
      m = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::nth_element(ms.begin(), ms.begin() + kFramesPerLevel / 2, ms.end());
    const double median = ms[kFramesPerLevel / 2];
    LogInfo("quality {}: {:.1f} ms a frame (budget {:.1f} ms)", RenderQuality::Name(level), median, budgetMs);
    // Level 0 stays chosen even when it misses the budget itself.
    if (median > budgetMs) break;
    chosen = level;
  }
  engine.device().qualityLevel = chosen;
  LogInfo("quality level {} ({})", chosen, RenderQuality::Name(chosen));
  return chosen;
}

}  // namespace engine
