#pragma once
// Rich-text tags in label texts: <b>, <i>, <color=#rrggbb> (also #rgb, #rrggbbaa and a few
// colour names) and <size=n> (also n% of the base size), each closed by its </tag>. Anything
// that is not such a tag, or closes nothing, is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A piece of text drawn in one style.
struct TextRun {
  std::string text;
  Colour colour = Colour::White();
  float size = 36;
  bool bold = false;
  bool italic = false;

  bool SameStyle(const TextRun& o) const {
    return colour == o.colour && size == o.size && bold == o.bold && italic == o.italic;
  }
  bool operator==(const TextRun&) const = default;
};

/// The runs of `text`, starting in the style of `base` (its text is ignored).
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base);
/// `text` without its tags.
std::string StripRichText(std::string_view text);
/// A byte range [begin, end) of a text.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const TextSpan&) const = default;
};
/// The tags of `text` that ParseRichText applies, in order; everything else is shown.
std::vector<TextSpan> RichTextTagSpans(std::string_view text);
/// Reads "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; false when it is none of these.
bool ParseColourText(std::string_view text, Colour& colour);

}  // namespace engine
