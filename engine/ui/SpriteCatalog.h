#pragma once
// What the UI needs to know of a sprite without its pixels: its size and its nine-slice border,
// and, where the loader keeps it, its pixels' alpha for hit tests. Whoever loads the sprites (the
// renderer, tests) fills it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"

namespace engine {

struct SpriteInfo {
  /// Size in pixels, one pixel per canvas unit.
  Vec2 size{0, 0};
  /// Nine-slice border in pixels: left, bottom, right, top.
  Vec4 border{0, 0, 0, 0};
};

/// A sprite's pixel alpha (0..255), `width` x `height`, rows from the bottom up.
struct SpriteAlpha {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;

  /// The alpha (0..1) at a sprite coordinate (0..1 from the bottom-left), nearest pixel; -1 when
  /// the mask is empty or malformed.
  float At(Vec2 uv) const {
    if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * static_cast<size_t>(height) ||
        !std::isfinite(uv.x) || !std::isfinite(uv.y))
      return -1;
    const int x = std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width))), 0, width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(height))), 0, height - 1);
    return alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] / 255.0f;
  }
};

class SpriteCatalog : public EngineService {
 public:
  explicit SpriteCatalog(Engine&) {}

  void Set(const std::string& name, const SpriteInfo& info) { sprites_[name] = info; }
  /// Keeps a sprite's pixel alpha for hit tests.
  void SetAlpha(const std::string& name, SpriteAlpha mask) { alpha_[name] = std::move(mask); }
  /// The sprite's facts, or null when it is unknown.
  const SpriteInfo* Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
  }
  /// The sprite's pixel alpha, or null when the loader kept none.
  const SpriteAlpha* FindAlpha(std::string_view name) const {
    auto it = alpha_.find(name);
    return it == alpha_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::map<std::string, SpriteAlpha, std::less<>> alpha_;
};

}  // namespace engine
