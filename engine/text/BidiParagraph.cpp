/*
 * Runs FriBidi over a whole paragraph once, in the constructor, and keeps the character types and
 * embedding levels. Each line is then reordered on demand from those stored results, so line
 * breaks can be tried without repeating the analysis. Levels and types have one entry per
 * character, and the indices handed out count from the start of the paragraph, not of the line.
 */
#include "engine/text/BidiParagraph.h"

#include <fribidi.h>

#include <numeric>
#include <type_traits>

namespace engine {

// The constructor and `VisualOrder` pass their own arrays to FriBidi through casts, which needs
// elements of equal size.
static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
static_assert(sizeof(FriBidiCharType) == sizeof(uint32_t));
static_assert(sizeof(FriBidiLevel) == sizeof(int8_t));

BidiParagraph::BidiParagraph(std::u32string_view text, TextDirection direction, bool rightToLeftFallback) {
  const auto len = static_cast<FriBidiStrIndex>(text.size());
  FriBidiParType base = direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                        : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                        : rightToLeftFallback                     ? FRIBIDI_PAR_WRTL
                                                                  : FRIBIDI_PAR_WLTR;
  // Set before the analysis because empty text returns at once and the out-of-memory branch builds
  // its levels from it.
  rightToLeft_ = base == FRIBIDI_PAR_RTL || base == FRIBIDI_PAR_WRTL;
  if (text.empty()) return;
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  types_.resize(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  levels_.resize(text.size());
  fribidi_get_bidi_types(chars, len, reinterpret_cast<FriBidiCharType*>(types_.data()));
  fribidi_get_bracket_types(chars, len, reinterpret_cast<FriBidiCharType*>(types_.data()), brackets.data());
  if (fribidi_get_par_embedding_levels_ex(reinterpret_cast<FriBidiCharType*>(types_.data()), brackets.data(), len,
                                          &base, reinterpret_cast<FriBidiLevel*>(levels_.data())) == 0) {
    // Out of memory inside FriBidi: everything at the paragraph's level, still readable.
    levels_.assign(text.size(), rightToLeft_ ? 1 : 0);
    return;
  }
  // FriBidi has replaced a weak base with the direction it resolved, so the requested value gives
  // way to the real one.
  rightToLeft_ = FRIBIDI_IS_RTL(base);
}

std::vector<uint32_t> BidiParagraph::VisualOrder(size_t first, size_t end) const {
  end = std::min(end, levels_.size());
  if (first >= end) return {};
  // FriBidi reorders a map of the whole paragraph and adjusts the line's levels in place.
  std::vector<FriBidiStrIndex> map(levels_.size());
  std::iota(map.begin(), map.end(), 0);
  // Works on a copy, since reordering one line must not change the levels that later calls read.
  std::vector<int8_t> levels = levels_;
  const FriBidiLevel reordered =
      fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, reinterpret_cast<const FriBidiCharType*>(types_.data()),
                           static_cast<FriBidiStrIndex>(end - first), static_cast<FriBidiStrIndex>(first),
                           rightToLeft_ ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR,
                           reinterpret_cast<FriBidiLevel*>(levels.data()), nullptr, map.data());
  if (reordered == 0) std::iota(map.begin(), map.end(), 0);  // FriBidi out of memory: logical order
  // Slot k of the map now holds the character shown at position k. In a left-to-right paragraph of
  // letters with levels 0 0 1 1 1, the order is 0 1 4 3 2.
  return std::vector<uint32_t>(map.begin() + static_cast<std::ptrdiff_t>(first),
                               map.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace engine
