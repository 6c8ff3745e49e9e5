/*
 * Expands a pattern in one pass from left to right, copying plain text and replacing each item
 * with its formatted argument. Apply finds where an item begins and ends, ParseItem splits its
 * inside into index, alignment and format, and FormatArg::ToString produces the text, which is
 * then padded. A problem does not stop the pass: the source text stays in the output and Note
 * records it.
 */
#include "engine/locale/CompositeFormat.h"

#include <cstdlib>

namespace engine {

namespace {

// Keeps only the first problem, judged by `error` being empty, so the caller must pass in an empty
// string.
void Note(std::string* error, std::string message) {
  if (error && error->empty()) *error = std::move(message);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Parses the inside of one item ("0", "1,-6", "0:0.00"); false when malformed.
bool ParseItem(std::string_view item, size_t& index, int& alignment, std::string_view& format) {
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < item.size() && item[i] == ' ') ++i;
  };
  skipSpaces();
  if (i >= item.size() || !IsDigit(item[i])) return false;
  index = 0;
  while (i < item.size() && IsDigit(item[i])) {
    index = index * 10 + static_cast<size_t>(item[i++] - '0');
    // Checked after every digit, so a long run of digits is refused long before the index could
    // overflow.
    if (index > 1'000'000) return false;
  }
  skipSpaces();
  alignment = 0;
  if (i < item.size() && item[i] == ',') {
    ++i;
    skipSpaces();
    bool left = false;
    if (i < item.size() && item[i] == '-') {
      left = true;
      ++i;
    }
    if (i >= item.size() || !IsDigit(item[i])) return false;
    int width = 0;
    while (i < item.size() && IsDigit(item[i])) {
      width = width * 10 + (item[i++] - '0');
      if (width > 10'000) return false;
    }
    // The sign carries the side: "0,-6" gives -6, padded on the right, and "0,6" gives 6, padded
    // on the left.
    alignment = left ? -width : width;
    skipSpaces();
  }
  format = {};
  if (i < item.size() && item[i] == ':') {
    // Everything after the first colon belongs to the format, spaces and further colons included.
    format = item.substr(i + 1);
    i = item.size();
  }
  // Leftover characters make the item malformed, as in "0x" or "0,5x".
  return i == item.size();
}

}  // namespace

std::string CompositeFormat::Apply(std::string_view pattern, std::span<const FormatArg> args, std::string* error) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}')
        ++i;
      else
        Note(error, "a lone '}' at " + std::to_string(i));
      out.push_back('}');
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    const size_t close = pattern.find('}', i + 1);
    const size_t nextOpen = pattern.find('{', i + 1);
    // Another '{' before the closing brace means this one was never closed. Only the brace is
    // written and the scan goes on behind it, so in "{a {0}" the item {0} is still filled.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      Note(error, "an unclosed '{' at " + std::to_string(i));
      out.push_back('{');
      continue;
    }
    const std::string_view whole = pattern.substr(i, close - i + 1);
    size_t index = 0;
    int alignment = 0;
    std::string_view format;
    if (!ParseItem(pattern.substr(i + 1, close - i - 1), index, alignment, format)) {
      Note(error, "a malformed format item " + std::string(whole));
      out += whole;
    } else if (index >= args.size()) {
      Note(error, "format item " + std::string(whole) + " has no argument (" + std::to_string(args.size()) + " given)");
      out += whole;
    } else {
      bool ok = true;
      std::string text = args[index].ToString(format, &ok);
      if (!ok) Note(error, "unusable number format \"" + std::string(format) + "\" in " + std::string(whole));
      // The width is a minimum: "42" with alignment 5 gains three spaces in front, with -5 three
      // behind, and longer text is not cut.
      const size_t width = static_cast<size_t>(std::abs(alignment));
      if (text.size() < width) {
        if (alignment > 0)
          text.insert(0, width - text.size(), ' ');
        else
          text.append(width - text.size(), ' ');
      }
      out += text;
    }
    // Lands on the closing brace, and the loop's ++i steps past it. Inserted text is not scanned
    // again, so braces inside an argument stay as they are.
    i = close;
  }
  return out;
}

}  // namespace engine
