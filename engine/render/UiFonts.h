#pragma once
// The UI's glyphs on the GPU: glyphs of the shaped text (engine/ui TextLayout) rasterised by
// FreeType on first use into one atlas texture, at a ladder of pixel sizes close enough that
// scaling between them does not show; and the Dear ImGui font of the developer panels, made
// from the default family's file (ImGui's built-in font when there is none, which also draws
// text laid out by the estimate). One-channel textures, read as white with coverage for alpha.
// Internal to engine/render; needs an ImGui context with the OpenGL3 backend's objects made.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct ImFont;

namespace engine {

class FontFace;
class TextMetrics;

class UiFonts {
 public:
  static constexpr int kAtlasSize = 2048;

  explicit UiFonts(TextMetrics& metrics);
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  /// Loads the default family and builds the panels' font; false when no font file was found
  /// (ImGui's built-in font then stands in, ASCII only).
  bool Load();
  /// Before a frame's drawing: an atlas that filled up starts over.
  void BeginFrame();
  /// After drawing, before the draw data is rendered: uploads the glyphs added.
  void Upload();

  /// A glyph in the atlas: its quad from the pen position on the baseline, in pixels of the
  /// size it was asked for (y down), and its texture coordinates.
  struct Glyph {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 uv0{0, 0};
    Vec2 uv1{0, 0};
    bool visible = false;
  };
  /// The glyph of `face` at `pixelsPerEm`, rasterised now if it is new; null when the atlas is
  /// full until the next frame. Its quad is in pixels of the nearest size step: multiply by
  /// StepScale(pixelsPerEm).
  const Glyph* Get(const FontFace& face, uint32_t glyph, float pixelsPerEm);
  /// The size asked for over the size step its glyphs are rasterised at.
  static float StepScale(float pixelsPerEm);
  /// The atlas's texture for ImGui's draw lists.
  void* atlasTexture() const;

  /// A face for the developer panels' default, about 16 pixels.
  const ImFont* panelFont() const { return panelFont_; }
  /// ImGui's font for text without font files (laid out by the estimate), and its em ratio.
  const ImFont* fallbackFont() const { return fallbackFont_; }
  bool hasFont() const { return hasFont_; }
  /// Glyphs rasterised so far (all sizes).
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Key {
    const FontFace* face;
    uint32_t glyph;
    int size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  bool Place(int width, int height, int& x, int& y);
  void UploadPanelFont();

  TextMetrics& textMetrics_;
  std::unordered_map<Key, Glyph, KeyHash> glyphs_;
  std::vector<uint8_t> pixels_;
  // Shelf packing: the shelf's top, its height and the next free x.
  int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
  int dirtyTop_ = kAtlasSize, dirtyBottom_ = 0;
  bool full_ = false;
  uint64_t generation_ = 0;
  bool warnedFull_ = false;
  unsigned atlas_ = 0;
  unsigned panelTexture_ = 0;
  const ImFont* panelFont_ = nullptr;
  const ImFont* fallbackFont_ = nullptr;
  std::vector<uint8_t> panelFontData_;
  bool hasFont_ = false;
};

}  // namespace engine
