#include "engine/graphics/RenderQuality.h"

#include <algorithm>

namespace engine {

RenderQuality RenderQuality::ForLevel(int level) {
  static constexpr RenderQuality kLevels[] = {
      {4, false, 14}, {8, false, 11}, {8, true, 8}, {16, true, 6}, {32, true, 0}};
  return kLevels[std::clamp(level, 0, 4)];
}

}  // namespace engine
