#pragma once
// The GL textures of UI sprites, loaded on first use: PNGs of the sprite folders, and icons
// drawn from templates' models for sprites declared so (engine/ui/SpriteCatalog). Rows are kept
// top first, so a sprite's v runs downwards. Internal to engine/render.
#include <string>
#include <unordered_map>

namespace engine {

class Engine;

class UiTextures {
 public:
  struct Texture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
  };

  explicit UiTextures(Engine& engine) : engine_(engine) {}
  ~UiTextures();
  UiTextures(const UiTextures&) = delete;
  UiTextures& operator=(const UiTextures&) = delete;

  /// The sprite's texture; id 0 (logged once) when it cannot be loaded.
  const Texture& Get(const std::string& name);

 private:
  Engine& engine_;
  std::unordered_map<std::string, Texture> textures_;
};

}  // namespace engine
