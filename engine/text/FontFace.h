#pragma once
// One font file, ready for shaping (HarfBuzz) and for rasterising glyphs (FreeType). Measures
// are per em, so one face serves every size. A file that is missing, truncated or not a font
// loads as nothing with the reason in `error`; it never takes the process down. A face is used
// from one thread at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A glyph's coverage bitmap: one byte per pixel, rows top first, `left`/`top` the offset of its
/// top-left corner from the pen on the baseline (y up).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> pixels;
};

/// The inked rectangle of a glyph per em, from the pen position on the baseline, y down.
struct GlyphBox {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

class FontFace {
 public:
  /// HarfBuzz's and FreeType's objects; internal to engine/text.
  struct Impl;

  /// Reads and opens a font file; null with `error` set when it cannot.
  static std::unique_ptr<FontFace> Load(const std::filesystem::path& path, std::string& error);
  /// Opens a font from its bytes; `name` names it in messages.
  static std::unique_ptr<FontFace> FromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name,
                                             std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /// The file it came from, for messages.
  const std::string& name() const { return name_; }
  /// Whether the font maps `c` to a glyph of its own.
  bool HasGlyph(char32_t c) const;
  /// Font design units per em (glyph advances from the shaper are divided by it).
  unsigned unitsPerEm() const;
  /// Baseline to the top of a line and from the baseline to its bottom (positive), and the
  /// recommended line height, per em.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return lineHeight_; }
  /// A glyph's inked rectangle; an empty one for glyphs without ink (a space).
  GlyphBox InkBox(uint32_t glyph) const;
  /// A glyph's coverage at `pixelsPerEm`; false (and an empty bitmap) when FreeType cannot
  /// render it. Empty glyphs (a space) succeed with a 0x0 bitmap.
  bool Rasterize(uint32_t glyph, float pixelsPerEm, GlyphBitmap& out) const;

  Impl& impl() const { return *impl_; }

 private:
  FontFace() = default;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  float ascent_ = 0.8f;
  float descent_ = 0.2f;
  float lineHeight_ = 1.0f;
};

}  // namespace engine
