#pragma once
// The UI's fonts: the families labels can name, the font files that serve them (looked up at
// run time in the system's font folders, first match of a fallback list; no font ships with the
// game), the fonts of the scripts a family's own file lacks (Arabic, Devanagari), and the glyph
// ranges of the developer panels' font, which cover English, German, Filipino and Vietnamese.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextShaper.h"

namespace engine {

/// An inclusive range of code points.
struct GlyphRange {
  char32_t first = 0;
  char32_t last = 0;
};

class FontCatalog {
 public:
  /// The name of the family a label's `font` selects ("Sans", "Serif", "Mono"); empty and
  /// unknown names select "Sans".
  static std::string_view FamilyName(std::string_view font);
  /// Whether `font` names a family of the table (empty counts as the default).
  static bool IsKnownFamily(std::string_view font);
  /// Candidate files of a family's regular or bold face, relative to a font folder, best first.
  static const std::vector<std::string>& Candidates(std::string_view family, bool bold);
  /// Folders searched in order: $GROCER_FONT_DIR when set, then the system's TrueType folders.
  static std::vector<std::filesystem::path> SearchFolders();
  /// The first candidate of a family's face found in `folders` (by `exists`, the file system
  /// by default), or nothing.
  static std::optional<std::filesystem::path> Find(
      std::string_view family, bool bold, const std::vector<std::filesystem::path>& folders,
      const std::function<bool(const std::filesystem::path&)>& exists = {});

  /// The scripts with fonts of their own, in the order they are tried after the family's file.
  static const std::vector<ScriptTag>& FallbackScripts();
  /// Candidate files of a script's regular or bold face, relative to a font folder, best first.
  static const std::vector<std::string>& ScriptCandidates(ScriptTag script, bool bold);
  /// The first of `candidates` found in `folders`, or nothing.
  static std::optional<std::filesystem::path> FindFirst(
      const std::vector<std::string>& candidates, const std::vector<std::filesystem::path>& folders,
      const std::function<bool(const std::filesystem::path&)>& exists = {});

  /// The code points the developer panels' font loads, in rising order: Latin, Latin-1, Latin Extended-A
  /// and -B, combining accents, the Vietnamese letters, punctuation and currency signs.
  static const std::vector<GlyphRange>& GlyphRanges();
  /// Whether a code point is in GlyphRanges().
  static bool Covers(char32_t c);
  /// The ranges as the zero-terminated pairs of 16-bit values font atlases take.
  static const std::vector<uint16_t>& FlatGlyphRanges();
};

}  // namespace engine
