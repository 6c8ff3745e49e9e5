#pragma once
// What the UI needs to know of a sprite without its pixels: its size and its nine-slice border.
// Whoever loads the sprites (the renderer, tests) fills it.
#include <map>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"

namespace engine {

struct SpriteInfo {
  /// Size in pixels, one pixel per canvas unit.
  Vec2 size{0, 0};
  /// Nine-slice border in pixels: left, bottom, right, top.
  Vec4 border{0, 0, 0, 0};
};

class SpriteCatalog : public EngineService {
 public:
  explicit SpriteCatalog(Engine&) {}

  void Set(const std::string& name, const SpriteInfo& info) { sprites_[name] = info; }
  /// The sprite's facts, or null when it is unknown.
  const SpriteInfo* Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

}  // namespace engine
