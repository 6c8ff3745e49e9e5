/*
 * Shapes text without a font file by giving each character one glyph, with the width taken from
 * the virtual Advance, for which EstimatedFontMetrics supplies fixed guesses.
 */
#include "engine/ui/FontMetrics.h"

#include <algorithm>
#include <string_view>

namespace engine {

void CharacterMetrics::Shape(const ShapeRequest& request, std::vector<FontGlyph>& out) const {
  // The caller's vector may already hold glyphs; only those added from here on are reversed.
  const size_t first = out.size();
  for (size_t i = request.begin; i < request.end && i < request.paragraph.size(); ++i) {
    const char32_t c = request.paragraph[i];
    // A tab is measured as a space, so subclasses need no width for it.
    out.push_back(
        {{static_cast<uint32_t>(c), static_cast<uint32_t>(i), Advance(c == U'\t' ? U' ' : c, request.bold), 0, 0},
         nullptr,
         false});
  }
  if (request.rightToLeft) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

float EstimatedFontMetrics::Advance(char32_t c, bool bold) const {
  static constexpr std::u32string_view kNarrow = U"iljtfrI!|.,:;'`()[]{}";
  static constexpr std::u32string_view kWide = U"mwMW@%";
  float a = 0.55f;
  // Tested before the controls, as a tab is below 0x20 and would otherwise get no width.
  if (c == U' ' || c == U'\t' || c == 0xA0)
    a = 0.26f;
  else if (c < 0x20 || (c >= 0x300 && c <= 0x36F))
    a = 0;  // controls and combining accents take no room
  else if (kNarrow.find(c) != std::u32string_view::npos)
    a = 0.28f;
  else if (kWide.find(c) != std::u32string_view::npos)
    a = 0.85f;
  else if (c >= U'0' && c <= U'9')
    a = 0.57f;
  else if (c >= U'A' && c <= U'Z')
    a = 0.66f;
  return bold ? a * 1.06f : a;
}

const EstimatedFontMetrics& EstimatedFontMetrics::Instance() {
  static const EstimatedFontMetrics instance;
  return instance;
}

}  // namespace engine
