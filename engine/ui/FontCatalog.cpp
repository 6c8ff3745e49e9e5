/*
 * Maps a requested family or script to a font file on disk, and says which characters the
 * developer panels' font loads. A request goes from a name to a table row, from there to a list of
 * candidate files, and FindFirst tries that list against the folders. The tables are
 * function-local statics, built on first use and constant afterwards, so references to them stay
 * valid for the rest of the program. Covers and FlatGlyphRanges both read the one range table, so
 * an edit there reaches both.
 */
#include "engine/ui/FontCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// The sizes are compared first because this form of std::equal reads b for as long as a lasts. The
// casts keep bytes above 0x7F from reaching std::tolower as negative values, which is undefined.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Family {
  std::string_view name;
  std::vector<std::string> regular;
  std::vector<std::string> bold;
};

// Noto first (fonts-noto-core), DejaVu (fonts-dejavu-core) as the fallback; both cover the
// glyph ranges below.
const std::vector<Family>& Families() {
  // The first row is the default that FamilyName and Candidates fall back to, so the table must
  // not be empty.
  static const std::vector<Family> families = {
      {"Sans",
       {"noto/NotoSans-Regular.ttf", "dejavu/DejaVuSans.ttf", "NotoSans-Regular.ttf", "DejaVuSans.ttf"},
       {"noto/NotoSans-Bold.ttf", "dejavu/DejaVuSans-Bold.ttf", "NotoSans-Bold.ttf", "DejaVuSans-Bold.ttf"}},
      {"Serif",
       {"noto/NotoSerif-Regular.ttf", "dejavu/DejaVuSerif.ttf", "NotoSerif-Regular.ttf", "DejaVuSerif.ttf"},
       {"noto/NotoSerif-Bold.ttf", "dejavu/DejaVuSerif-Bold.ttf", "NotoSerif-Bold.ttf", "DejaVuSerif-Bold.ttf"}},
      {"Mono",
       {"dejavu/DejaVuSansMono.ttf", "DejaVuSansMono.ttf"},
       {"dejavu/DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Bold.ttf"}},
  };
  return families;
}

// Null for an empty name as well as an unknown one; the callers decide what that means.
const Family* FindFamily(std::string_view font) {
  for (const auto& f : Families())
    if (SameIgnoringCase(f.name, font)) return &f;
  return nullptr;
}

}  // namespace

std::string_view FontCatalog::FamilyName(std::string_view font) {
  const Family* f = FindFamily(font);
  // The view points at the table's literal, not at the argument, so it outlives the caller's
  // string and has the table's spelling: "serif" gives "Serif".
  return f ? f->name : Families().front().name;
}

bool FontCatalog::IsKnownFamily(std::string_view font) {
  return font.empty() || FindFamily(font) != nullptr;
}

const std::vector<std::string>& FontCatalog::Candidates(std::string_view family, bool bold) {
  const Family* f = FindFamily(family);
  if (!f) f = &Families().front();
  return bold ? f->bold : f->regular;
}

std::vector<std::filesystem::path> FontCatalog::SearchFolders() {
  std::vector<std::filesystem::path> folders;
  // An empty variable counts as unset; an empty folder would make the candidates resolve against
  // the current directory.
  if (const char* own = std::getenv("GROCER_FONT_DIR"); own && *own) folders.emplace_back(own);
  for (const char* dir :
       {"/usr/share/fonts/truetype", "/usr/local/share/fonts/truetype", "/usr/share/fonts/TTF", "/usr/share/fonts"})
    folders.emplace_back(dir);
  return folders;
}

std::optional<std::filesystem::path> FontCatalog::Find(
    std::string_view family, bool bold, const std::vector<std::filesystem::path>& folders,
    const std::function<bool(const std::filesystem::path&)>& exists) {
  return FindFirst(Candidates(family, bold), folders, exists);
}

const std::vector<ScriptTag>& FontCatalog::FallbackScripts() {
  // FontFamily::Load adds faces in this order and FaceFor tries them in it. A script added here
  // also needs a list in ScriptCandidates, or it gets the empty one and no font.
  static const std::vector<ScriptTag> scripts = {TextShaper::kArabic, TextShaper::kDevanagari};
  return scripts;
}

const std::vector<std::string>& FontCatalog::ScriptCandidates(ScriptTag script, bool bold) {
  // Noto first; DejaVu Sans also draws Arabic, so a machine without the Noto fonts still joins
  // the letters.
  static const std::vector<std::string> arabic[2] = {
      {"noto/NotoSansArabic-Regular.ttf", "noto/NotoNaskhArabic-Regular.ttf", "NotoSansArabic-Regular.ttf",
       "dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
      {"noto/NotoSansArabic-Bold.ttf", "noto/NotoNaskhArabic-Bold.ttf", "NotoSansArabic-Bold.ttf",
       "dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"}};
  // Lohit is listed for regular only; where it is the font found, bold text is the regular face
  // thickened.
  static const std::vector<std::string> devanagari[2] = {
      {"noto/NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Regular.ttf",
       "lohit-devanagari/Lohit-Devanagari.ttf"},
      {"noto/NotoSansDevanagari-Bold.ttf", "NotoSansDevanagari-Bold.ttf"}};
  static const std::vector<std::string> none;
  if (script == TextShaper::kArabic) return arabic[bold ? 1 : 0];
  if (script == TextShaper::kDevanagari) return devanagari[bold ? 1 : 0];
  return none;
}

std::optional<std::filesystem::path> FontCatalog::FindFirst(
    const std::vector<std::string>& candidates, const std::vector<std::filesystem::path>& folders,
    const std::function<bool(const std::filesystem::path&)>& exists) {
  const auto present = [&exists](const std::filesystem::path& p) {
    if (exists) return exists(p);
    // The error_code overload reports an unreadable folder as not present instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
  };
  // Candidates are the outer loop, so the preferred font wins wherever it lies: a Noto file in the
  // last folder beats a DejaVu file in the first.
  for (const auto& candidate : candidates)
    for (const auto& folder : folders)
      if (const auto path = folder / candidate; present(path)) return path;
  return std::nullopt;
}

const std::vector<GlyphRange>& FontCatalog::GlyphRanges() {
  // Keep the ranges rising and apart, since Covers searches them by halving. Bounds must fit 16
  // bits and not be 0, which ends the flat list.
  static const std::vector<GlyphRange> ranges = {
      {0x0020, 0x007E},  // Basic Latin
      {0x00A0, 0x00FF},  // Latin-1 Supplement: German umlauts and ß, Filipino ñ
      {0x0100, 0x017F},  // Latin Extended-A: Vietnamese Đ đ Ĩ ĩ Ũ ũ Ă ă
      {0x0180, 0x024F},  // Latin Extended-B: Vietnamese Ơ ơ Ư ư
      {0x0300, 0x036F},  // combining accents: tone marks of decomposed Vietnamese text
      {0x1E9E, 0x1E9E},  // capital ẞ
      {0x1EA0, 0x1EF9},  // Vietnamese letters with tone marks
      {0x2000, 0x206F},  // General Punctuation: dashes, quotes, ellipsis, bullet
      {0x20A0, 0x20CF},  // currency signs: € ₫ ₱
      {0x2122, 0x2122},  // ™
      {0xFFFD, 0xFFFD},  // the replacement character
  };
  return ranges;
}

bool FontCatalog::Covers(char32_t c) {
  const auto& r = GlyphRanges();
  // This finds the first range that starts after c, so only the one before it can hold c. U+2100
  // stops at 0x2122, and the range before ends at 0x20CF, so it is not covered. Below U+0020 there
  // is no range before, hence the begin() test.
  auto it = std::upper_bound(r.begin(), r.end(), c, [](char32_t v, const GlyphRange& g) { return v < g.first; });
  return it != r.begin() && c <= std::prev(it)->last;
}

const std::vector<uint16_t>& FontCatalog::FlatGlyphRanges() {
  static const std::vector<uint16_t> flat = [] {
    std::vector<uint16_t> out;
    for (const auto& g : GlyphRanges()) {
      out.push_back(static_cast<uint16_t>(g.first));
      out.push_back(static_cast<uint16_t>(g.last));
    }
    out.push_back(0);
    return out;
  }();
  return flat;
}

}  // namespace engine
