#pragma once
// What the UI knows of a sprite without its pixels: its size and its nine-slice border, where
// its pixels come from, and, where the loader keeps it, its pixels' alpha for hit tests. Sprites
// live in the assets folder as sprites/<name>.png (the name is the path below sprites/ without
// ".png", e.g. "hud/coin"); sprites/sprites.json gives nine-slice borders in pixels,
// {"hud/panel": {"border": [left, bottom, right, top]}}. A name found in no sprite file falls back
// to textures/<name>.png. A sprite can also be declared as drawn from a template's model (a
// product icon), which the renderer draws when first shown.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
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
  /// Reads the sprite folder of the engine's assets.
  explicit SpriteCatalog(Engine& engine);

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

  /// Reads sprites/ below an assets root: each PNG's size from its header and the borders of
  /// sprites/sprites.json (bad entries are logged and skipped). Returns how many sprites it read.
  size_t LoadFolder(const std::filesystem::path& assetsRoot);
  /// The PNG of a sprite below `assetsRoot`: sprites/<name>.png, else textures/<name>.png;
  /// nothing when neither exists or the name would leave those folders.
  static std::optional<std::filesystem::path> FileOf(const std::filesystem::path& assetsRoot, std::string_view name);
  /// Names stay below their folder: no "..", no absolute paths, no backslashes.
  static bool IsSafeName(std::string_view name);
  /// The width and height from a PNG file's header, or nothing when it is not a PNG.
  static std::optional<Vec2> PngSize(const std::filesystem::path& file);

  /// Declares a sprite drawn from a template's model, `size` pixels square.
  void SetModelIcon(const std::string& name, const std::string& templateName, int size = 128);
  /// The template a sprite is drawn from, or null.
  const std::string* ModelIconTemplate(std::string_view name) const {
    auto it = modelIcons_.find(name);
    return it == modelIcons_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
  std::map<std::string, SpriteAlpha, std::less<>> alpha_;
  std::map<std::string, std::string, std::less<>> modelIcons_;
};

}  // namespace engine
