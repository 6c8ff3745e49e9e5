#pragma once
// What text layout asks of a font: to shape a stretch of a paragraph into positioned glyphs, and
// its line measures, all per unit of font size so one answer serves every size. The loaded
// fonts of a family (FontFamily) shape with HarfBuzz; without any font file an estimate of a
// plain sans-serif stands in, one glyph per character, so layout still works.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/text/TextShaper.h"

namespace engine {

class FontFace;

/// A stretch of a paragraph to shape: characters [begin, end) of `paragraph`, in one script
/// and direction.
struct ShapeRequest {
  std::u32string_view paragraph;
  size_t begin = 0;
  size_t end = 0;
  ScriptTag script = TextShaper::kLatin;
  bool rightToLeft = false;
  bool bold = false;
};

/// A shaped glyph and the face it is drawn from. Without a face (the estimate) `glyph` is the
/// character itself.
struct FontGlyph {
  ShapedGlyph shaped;
  const FontFace* face = nullptr;
  /// Bold was asked for and the family has no bold face: the renderer thickens the regular one.
  bool fakeBold = false;
};

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  /// Appends the glyphs of the request, in visual order, clusters indexing `paragraph`.
  virtual void Shape(const ShapeRequest& request, std::vector<FontGlyph>& out) const = 0;
  /// From the top of a line to its baseline, per unit of font size.
  virtual float Ascent() const = 0;
  /// The height of a line, per unit of font size.
  virtual float LineHeight() const = 0;
};

/// Metrics that give each character one glyph of its own advance (no joining, no reordering
/// within a run): the estimate, and fonts made up for tests.
class CharacterMetrics : public FontMetrics {
 public:
  /// How far the pen moves after `c`, per unit of font size.
  virtual float Advance(char32_t c, bool bold) const = 0;
  void Shape(const ShapeRequest& request, std::vector<FontGlyph>& out) const override;
};

/// Proportions of a typical sans-serif (Noto Sans): wide and narrow letters, digits, spaces.
class EstimatedFontMetrics final : public CharacterMetrics {
 public:
  float Advance(char32_t c, bool bold) const override;
  float Ascent() const override { return 1.07f; }
  float LineHeight() const override { return 1.36f; }
  /// The shared instance.
  static const EstimatedFontMetrics& Instance();
};

}  // namespace engine
