#pragma once
// Material textures by name (assets/textures/<name>.png), loaded on first use. Internal to
// engine/render.
#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}
  ~TextureCache();
  /// The GL texture of a name; 0 (logged once) when it cannot be loaded.
  unsigned Get(const std::string& name);

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, unsigned> textures_;
};

}  // namespace engine
