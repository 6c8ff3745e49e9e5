/*
 * Converts between UTF-8 and code points, dropping invalid input instead of failing or
 * substituting a replacement character. Both directions share one test for scalar values.
 * SanitizeTypedText decodes, filters and encodes again, so its result is well-formed even when its
 * input was not.
 */
#include "engine/core/Utf8.h"

namespace engine {

namespace {

bool IsScalar(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point takes at least one byte, so this reservation is always enough.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t c;
    // The smallest value that needs this sequence length. The bytes C0 80 decode to 0, below 0x80,
    // and are refused as overlong.
    char32_t minimum;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
      ++i;  // a stray continuation byte or an invalid lead byte
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // After a refusal only the lead byte is skipped: in C3 41 the 41 is not a continuation byte,
    // so it is read next and kept as "A".
    if (ok && c >= minimum && IsScalar(c)) {
      out.push_back(c);
      i = j;
    } else {
      // Resynchronise on the next byte: a truncated sequence must not swallow what follows.
      ++i;
    }
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) {
    if (!IsScalar(c)) continue;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 splits into 3 and 0x29, giving C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string SanitizeTypedText(std::string_view text) {
  std::u32string cps = DecodeUtf8(text);
  // Tabs and line breaks fall in the first range, so they go as well.
  std::erase_if(cps, [](char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); });
  return EncodeUtf8(cps);
}

}  // namespace engine
