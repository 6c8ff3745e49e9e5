#pragma once
// The GL textures of UI sprites, loaded on first use: PNGs of the sprite folders, and icons
// drawn from templates' models for sprites declared so (engine/ui/SpriteCatalog), and the
// pixels of raw images (video frames), uploaded again when they change. Rows are kept top first,
// so a sprite's v runs downwards. Internal to engine/render.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

class Engine;
class RawImage;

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
  /// The texture of a raw image's current pixels; id 0 while it has none.
  const Texture& Get(const RawImage& image);
  /// Frees the textures of raw images not asked for since the last call.
  void ReleaseUnusedRaw();

 private:
  Engine& engine_;
  std::unordered_map<std::string, Texture> textures_;
  struct RawTexture {
    Texture texture;
    uint64_t version = 0;
    bool used = false;
  };
  std::unordered_map<uint64_t, RawTexture> raw_;
};

}  // namespace engine
