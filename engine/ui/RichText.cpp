/*
 * Splits a tagged string into styled runs in a single left-to-right scan. Parse gathers plain
 * bytes, and each tag that ApplyTag accepts closes the gathered text under the old style before
 * the new one takes effect. A refused tag falls through and is copied as text. Finding runs,
 * stripping tags and locating tag spans share this scan, so they agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which bytes of UTF-8 text can be where char is
  // signed; hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Unquote(std::string_view v) {
  // The length check stops a lone quote from serving as both the opening and the closing one.
  const bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  return quoted ? v.substr(1, v.size() - 2) : v;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool ParseSize(std::string_view v, float base, float& size) {
  bool percent = false;
  if (v.ends_with("%")) {
    percent = true;
    v.remove_suffix(1);
  } else if (v.ends_with("px")) {
    v.remove_suffix(2);
  }
  float value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // The number must use up the whole value, so "12pt" is refused, as are zero, negative, infinite
  // and NaN sizes.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value) || value <= 0) return false;
  // Percentages refer to the base size, not the enclosing tag's: 50% of 36 is 18 even inside a
  // larger size.
  size = percent ? base * value / 100 : value;
  return true;
}

// The open tags at one point of the scan. Colours and sizes are stacks, so closing one brings back
// the value around it; bold and italic need just a nesting depth. Each kind is tracked apart, so
// tags of different kinds may overlap without nesting.
struct Style {
  std::vector<Colour> colours;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
};

// Applies the tag inside "<...>"; false when it is not a tag we know (it is then text).
bool ApplyTag(std::string_view tag, Style& style, const TextRun& base) {
  const std::string lower = Lower(tag);
  if (lower == "b" || lower == "i") {
    ++(lower == "b" ? style.bold : style.italic);
    return true;
  }
  if (lower == "/b" || lower == "/i") {
    int& depth = lower == "/b" ? style.bold : style.italic;
    if (depth == 0) return false;  // closes nothing: shown as written
    --depth;
    return true;
  }
  if (lower == "/color" || lower == "/size") {
    const bool colour = lower == "/color";
    if (colour ? style.colours.empty() : style.sizes.empty()) return false;
    if (colour)
      style.colours.pop_back();
    else
      style.sizes.pop_back();
    return true;
  }
  if (lower.starts_with("color=")) {
    Colour c;
    // A refused value pushes nothing, so the tag shows as text and a later </color> closes the
    // colour outside it, if there is one.
    if (!ParseColourText(Unquote(tag.substr(6)), c)) return false;
    style.colours.push_back(c);
    return true;
  }
  if (lower.starts_with("size=")) {
    float size = 0;
    if (!ParseSize(Unquote(tag.substr(5)), base.size, size)) return false;
    style.sizes.push_back(size);
    return true;
  }
  return false;
}

TextRun Current(const Style& style, const TextRun& base) {
  TextRun r;
  r.colour = style.colours.empty() ? base.colour : style.colours.back();
  r.size = style.sizes.empty() ? base.size : style.sizes.back();
  // A bold base stays bold: tags can add to the base's weight and slant but not remove them.
  r.bold = base.bold || style.bold > 0;
  r.italic = base.italic || style.italic > 0;
  return r;
}

}  // namespace

bool ParseColourText(std::string_view text, Colour& colour) {
  if (text.starts_with("#")) {
    const std::string_view hex = text.substr(1);
    int digits[8] = {};
    // Reading stops at eight digits to stay inside the array; the switch below then refuses longer
    // texts by their full length.
    for (size_t i = 0; i < hex.size() && i < 8; ++i)
      if ((digits[i] = Hex(hex[i])) < 0) return false;
    // Joins two digits into one channel: "80" is 8 * 16 + 0 = 128, about 0.502.
    auto byte = [&](int i) { return (digits[i] * 16 + digits[i + 1]) / 255.0f; };
    switch (hex.size()) {
      case 3:
        // Dividing one digit by 15 equals doubling it: 8 / 15 is the same as 0x88 / 255.
        colour = {digits[0] / 15.0f, digits[1] / 15.0f, digits[2] / 15.0f, 1};
        return true;
      case 4:
        colour = {digits[0] / 15.0f, digits[1] / 15.0f, digits[2] / 15.0f, digits[3] / 15.0f};
        return true;
      case 6:
        colour = {byte(0), byte(2), byte(4), 1};
        return true;
      case 8:
        colour = {byte(0), byte(2), byte(4), byte(6)};
        return true;
      default:
        return false;
    }
  }
  struct Named {
    const char* name;
    Colour colour;
  };
  static const Named kNamed[] = {
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
      {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  // The table's names must be lower case, because the text is lowered before the comparison.
  const std::string lower = Lower(text);
  for (const auto& n : kNamed)
    if (lower == n.name) {
      colour = n.colour;
      return true;
    }
  return false;
}

namespace {

void Parse(std::string_view text, const TextRun& base, std::vector<TextRun>& runs, std::vector<TextSpan>* tags) {
  Style style;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r = Current(style, base);
    // Tags that change nothing do not split the text: "a<b></b>b" comes out as the single run
    // "ab".
    if (!runs.empty() && runs.back().SameStyle(r)) {
      runs.back().text += pending;
    } else {
      r.text = std::move(pending);
      runs.push_back(std::move(r));
    }
    // After the move above the string's content is unspecified, so it must be cleared before
    // reuse.
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      const size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' makes this one plain text: "a<b<i>" shows "a<b" and then
      // applies the italic tag.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
        Style before = style;
        if (ApplyTag(text.substr(i + 1, close - i - 1), style, base)) {
          // The text so far belongs to the style before the tag.
          std::swap(before, style);
          flush();
          std::swap(before, style);
          // Offsets count bytes of the original text, brackets included: "<b>x" records 0 to 3.
          if (tags) tags->push_back({i, close + 1});
          i = close + 1;
          continue;
        }
      }
    }
    pending.push_back(text[i]);
    ++i;
  }
  flush();
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base) {
  std::vector<TextRun> runs;
  Parse(text, base, runs, nullptr);
  return runs;
}

std::vector<TextSpan> RichTextTagSpans(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<TextSpan> tags;
  // The base affects how a percentage size comes out but not which tags are accepted, so a default
  // one serves.
  Parse(text, TextRun{}, runs, &tags);
  return tags;
}

std::string StripRichText(std::string_view text) {
  TextRun base;
  std::string out;
  for (const auto& r : ParseRichText(text, base)) out += r.text;
  return out;
}

}  // namespace engine
