#pragma once
// Text runs laid out in lines: each character placed on its line by the font's advances, lines
// broken at newlines and, when wrapping, at the last space that keeps the line within the width
// (a word longer than the line breaks where it must), then aligned in a box. Coordinates are
// canvas units with the origin at the box's top-left and y down. The same layout serves drawing,
// measuring (layout groups, size fitters) and the caret of text fields.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RichText.h"

namespace engine {

/// One character on a line.
struct LaidGlyph {
  char32_t c = 0;
  /// The run it comes from.
  uint32_t run = 0;
  /// Its position among the code points of the plain text.
  uint32_t index = 0;
  /// The pen position where it starts, from the line's left edge.
  float x = 0;
  float advance = 0;
};

struct TextLine {
  std::vector<LaidGlyph> glyphs;
  /// Left edge in the box (after alignment), top, baseline and height.
  float x = 0;
  float top = 0;
  float baseline = 0;
  float height = 0;
  /// The inked width: trailing spaces do not count.
  float width = 0;
  /// The pen position after the last character, spaces included.
  float penEnd = 0;
  /// The plain-text indices the line spans: [first, end).
  uint32_t first = 0;
  uint32_t end = 0;
};

struct TextLayoutOptions {
  /// Lines wrap at this width; infinity keeps every paragraph on one line.
  float maxWidth = std::numeric_limits<float>::infinity();
  float lineSpacing = 1;
  /// The box the lines are aligned in, and where: x 0 left .. 1 right, y 0 top .. 1 bottom.
  Vec2 box{0, 0};
  Vec2 align{0, 0};
  /// The font size of an empty text's line (the caret's height).
  float emptySize = 36;
};

class TextLayout {
 public:
  /// Lays `runs` out with `metrics`.
  static TextLayout Build(const std::vector<TextRun>& runs, const FontMetrics& metrics,
                          const TextLayoutOptions& options);

  /// Where a caret before plain-text character `index` stands: its left edge, the top and the
  /// height of its line (box coordinates).
  struct Caret {
    float x = 0;
    float top = 0;
    float height = 0;
  };
  Caret CaretAt(uint32_t index) const;

  std::vector<TextLine> lines;
  /// The widest line's inked width and the lines' total height.
  Vec2 size{0, 0};
};

}  // namespace engine
