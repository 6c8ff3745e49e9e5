#pragma once
// Depth targets for shadows: one map for the sun and an atlas of 2x2 tiles for the lamps that cast
// shadows, sampled with depth comparison and linear filtering so each lookup already blends a
// 2x2 block. Internal to engine/render.

namespace engine {

class ShadowMaps {
 public:
  static constexpr int kLampTiles = 4;

  ShadowMaps() = default;
  ~ShadowMaps();
  ShadowMaps(const ShadowMaps&) = delete;
  ShadowMaps& operator=(const ShadowMaps&) = delete;

  /// Binds the sun's map of `size` texels a side for drawing and clears it; false when the
  /// driver refuses the target.
  bool BeginSun(int size);
  /// Binds lamp tile `index` (0..kLampTiles-1) of an atlas of tiles `tileSize` texels a side;
  /// the atlas is cleared when tile 0 begins.
  bool BeginLampTile(int index, int tileSize);
  /// Binds the maps to their texture units for the mesh programs.
  void Bind() const;

 private:
  struct Target {
    unsigned fbo = 0, depth = 0;
    int size = 0;
    bool complete = false;
  };
  static bool Ensure(Target& t, int size);
  static void Release(Target& t);

  Target sun_;
  Target lamps_;
};

}  // namespace engine
