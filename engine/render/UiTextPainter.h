#pragma once
// Draws laid-out text (engine/ui TextLayout) into an ImGui draw list: each glyph's quad from the
// glyph atlas (UiFonts), placed by an affine map from layout units to screen pixels, in its
// run's colour, slanted for italic runs and thickened where a bold face is missing, snapped to
// whole pixels when the map is neither rotated nor mirrored. Text laid out by the estimate (no
// font files) is drawn with ImGui's built-in font. Internal to engine/render.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

struct ImDrawList;

namespace engine {

class UiFonts;

class UiTextPainter {
 public:
  explicit UiTextPainter(UiFonts& fonts) : fonts_(fonts) {}

  /// Screen pixels of layout point (x, y): origin + ex * x + ey * y.
  struct Placement {
    Vec2 origin{0, 0};
    Vec2 ex{1, 0};
    Vec2 ey{0, 1};
  };
  /// Draws `layout`, whose glyphs' runs index `runs` and `colours` (packed ImGui colours).
  void Draw(ImDrawList& list, const TextLayout& layout, const std::vector<TextRun>& runs,
            std::span<const unsigned> colours, const Placement& at);

  /// Glyphs drawn as the font's missing-glyph box since the last reset.
  int missingGlyphs = 0;

 private:
  UiFonts& fonts_;
};

}  // namespace engine
