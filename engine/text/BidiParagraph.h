#pragma once
// The Unicode bidirectional algorithm on one paragraph, with FriBidi: the embedding level of each
// character (even left to right, odd right to left), the paragraph's own direction, and the
// visual order of the characters of each line, so mixed Arabic, Latin and digits read the way
// a reader of each expects.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// The direction a paragraph is laid out in.
enum class TextDirection {
  /// From its first strong letter; text without any (digits, signs) takes the fallback.
  Auto,
  LeftToRight,
  RightToLeft,
};

class BidiParagraph {
 public:
  /// Analyses `text`, one paragraph without line breaks. With TextDirection::Auto the first
  /// strong letter decides, else `rightToLeftFallback`.
  BidiParagraph(std::u32string_view text, TextDirection direction, bool rightToLeftFallback = false);

  /// The paragraph's resolved direction.
  bool rightToLeft() const { return rightToLeft_; }
  /// Character `i`'s embedding level; odd reads right to left.
  int level(size_t i) const { return i < levels_.size() ? levels_[i] : (rightToLeft_ ? 1 : 0); }
  bool IsRightToLeftAt(size_t i) const { return (level(i) & 1) != 0; }
  /// The indices of characters [first, end) in visual order, left to right. Spaces at the end
  /// of the line take the paragraph's direction first, so they hang at its end.
  std::vector<uint32_t> VisualOrder(size_t first, size_t end) const;

 private:
  std::vector<uint32_t> types_;
  std::vector<int8_t> levels_;
  bool rightToLeft_ = false;
};

}  // namespace engine
