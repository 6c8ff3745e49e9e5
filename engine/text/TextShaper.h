#pragma once
// Shaping with HarfBuzz: a stretch of text in one font, script and direction becomes positioned
// glyphs, so Arabic letters take their joining forms and Devanagari clusters their conjuncts and
// vowel-sign positions. Also the Unicode facts layout needs around it: each character's script
// (with common characters such as digits and spaces taking their neighbours'), and which
// characters extend the one before (marks, joiners) and so never start a cluster of their own.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class FontFace;

/// One glyph out of the shaper. Measures are per em; `cluster` is the index in the text of the
/// first character the glyph comes from. Glyphs come in visual order (right to left runs
/// reversed), so their clusters fall along a right-to-left run.
struct ShapedGlyph {
  uint32_t glyph = 0;
  uint32_t cluster = 0;
  float advance = 0;
  float offsetX = 0;
  float offsetY = 0;
};

/// A Unicode script as its ISO 15924 tag packed into four bytes ("Arab", "Deva", "Latn").
using ScriptTag = uint32_t;

class TextShaper {
 public:
  static constexpr ScriptTag kCommon = 0x5A797979;      // Zyyy
  static constexpr ScriptTag kInherited = 0x5A696E68;   // Zinh
  static constexpr ScriptTag kLatin = 0x4C61746E;       // Latn
  static constexpr ScriptTag kArabic = 0x41726162;      // Arab
  static constexpr ScriptTag kDevanagari = 0x44657661;  // Deva

  /// The script of a code point as Unicode assigns it (digits and spaces are kCommon).
  static ScriptTag ScriptOf(char32_t c);
  /// The script each character is shaped in: common and inherited characters take the script
  /// of the character before them, at the start of the text the first real script after them,
  /// and Latin when the text has none.
  static std::vector<ScriptTag> ResolveScripts(std::u32string_view text);
  /// Whether `c` extends the character before it (combining and vowel-sign marks, joiners).
  static bool Extends(char32_t c);
  /// Whether the script is written right to left.
  static bool IsRightToLeft(ScriptTag script);

  /// Shapes text[begin, end) with `face`, the rest of `text` as context (so letters join
  /// across style changes), appending the glyphs to `out`.
  static void Shape(const FontFace& face, std::u32string_view text, size_t begin, size_t end, ScriptTag script,
                    bool rightToLeft, std::vector<ShapedGlyph>& out);
};

}  // namespace engine
