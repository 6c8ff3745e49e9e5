#include "engine/graphics/RenderQuality.h"

#include <algorithm>

namespace engine {

RenderQuality RenderQuality::ForLevel(int level) {
  static constexpr RenderQuality kLevels[] = {{4, false}, {8, false}, {8, true}, {16, true}, {32, true}};
  return kLevels[std::clamp(level, 0, 4)];
}

}  // namespace engine
