#pragma once
// What the UI knows of a sprite without its pixels: its size and its nine-slice border, and
// where its pixels come from. Sprites live in the assets folder as sprites/<name>.png (the name
// is the path below sprites/ without ".png", e.g. "hud/coin"); sprites/sprites.json gives
// nine-slice borders in pixels, {"hud/panel": {"border": [left, bottom, right, top]}}. A name
// found in no sprite file falls back to textures/<name>.png. A sprite can also be declared as
// drawn from a template's model (a product icon), which the renderer draws when first shown.
#include <filesystem>
#include <map>
#include <optional>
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
  /// Reads the sprite folder of the engine's assets.
  explicit SpriteCatalog(Engine& engine);

  void Set(const std::string& name, const SpriteInfo& info) { sprites_[name] = info; }
  /// The sprite's facts, or null when it is unknown.
  const SpriteInfo* Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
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
  std::map<std::string, std::string, std::less<>> modelIcons_;
};

}  // namespace engine
