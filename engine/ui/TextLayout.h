#pragma once
// Text runs laid out in lines. Each paragraph is ordered by the bidirectional algorithm
// (BidiParagraph), cut into stretches of one run, script and direction, and shaped by the
// font (FontMetrics), so Arabic joins and reads right to left and Devanagari clusters hold
// together. Lines break at newlines and, when wrapping, after the last space that keeps the line
// within the width (a word longer than the line breaks between clusters, never inside one);
// with an ellipsis, text that does not fit its box ends in "…" at a cluster boundary. Lines are
// then aligned in a box. Coordinates are canvas units with the origin at the box's top-left and
// y down. The same layout serves drawing, measuring (layout groups, size fitters) and the caret
// of text fields.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/BidiParagraph.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RichText.h"

namespace engine {

class FontFace;

/// One glyph on a line, in visual order.
struct LaidGlyph {
  /// The face it is drawn from; null for the estimate, which has no glyphs (`glyph` is then
  /// the character).
  const FontFace* face = nullptr;
  uint32_t glyph = 0;
  /// The first character of its cluster.
  char32_t c = 0;
  /// The run it comes from.
  uint32_t run = 0;
  /// The plain-text index of its cluster's first character.
  uint32_t index = 0;
  /// The pen position where it starts, from the line's left edge.
  float x = 0;
  float advance = 0;
  /// The shaper's nudge from the pen position (marks, vowel signs), y down.
  Vec2 offset{0, 0};
  bool fakeBold = false;
};

/// Characters drawn as one: a letter and its marks, a conjunct, a ligature.
struct LaidCluster {
  /// The plain-text indices it covers: [first, end).
  uint32_t first = 0;
  uint32_t end = 0;
  float x = 0;
  float advance = 0;
  bool rightToLeft = false;
};

struct TextLine {
  std::vector<LaidGlyph> glyphs;
  /// Clusters in visual order, left to right.
  std::vector<LaidCluster> clusters;
  /// Left edge of the inked text in the box (after alignment), top, baseline and height.
  float x = 0;
  float top = 0;
  float baseline = 0;
  float height = 0;
  /// The inked width: spaces at the line's end do not count (they hang past its end, to the
  /// left of a right-to-left line).
  float width = 0;
  /// The pen position after the last character of a left-to-right line, spaces included.
  float penEnd = 0;
  /// The plain-text indices the line spans: [first, end).
  uint32_t first = 0;
  uint32_t end = 0;
  /// The paragraph reads right to left.
  bool rightToLeft = false;
  /// The line was cut to fit and ends in an ellipsis.
  bool truncated = false;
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
  /// The paragraphs' direction; with Auto, text without a strong letter takes the fallback.
  TextDirection direction = TextDirection::Auto;
  bool rightToLeftFallback = false;
  /// Text wider than the box, or lines below its bottom, are cut and end in "…".
  bool ellipsis = false;
};

class TextLayout {
 public:
  /// Lays `runs` out with `metrics`.
  static TextLayout Build(const std::vector<TextRun>& runs, const FontMetrics& metrics,
                          const TextLayoutOptions& options);

  /// Where a caret before plain-text character `index` stands: the leading edge of the
  /// character's cluster (its right edge when it reads right to left), the top and the height
  /// of its line (box coordinates).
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
