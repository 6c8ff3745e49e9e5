/*
 * Opens the faces of a family and turns stretches of text into glyphs, changing face where one
 * lacks a character. Load gathers the members and hands them to the constructor. Shape cuts out
 * the stretch with a little context and looks it up in the cache; on a miss ShapeUncached asks
 * FaceFor for a face per character, joins equal neighbours into pieces and shapes each piece.
 * Shape is const yet writes key_ and cache_ without a lock, so calls on one family must not
 * overlap between threads.
 */
#include "engine/ui/FontFamily.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/FontCatalog.h"

namespace engine {

namespace {

// HarfBuzz looks this far around a stretch for joining and reordering context.
constexpr size_t kContext = 4;
// Labels change text all day (counters, clocks); old stretches are dropped past this.
constexpr size_t kMaxCachedShapes = 8192;

// Font messages once per process, not once per engine (tests start many).
bool FirstTime(const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard lock(mutex);
  return said.insert(message).second;
}

// A missing path gives null silently, and a file that fails to load gives null with a warning, so
// callers test one result for both.
std::unique_ptr<FontFace> Open(const std::optional<std::filesystem::path>& path) {
  if (!path) return nullptr;
  std::string error;
  auto face = FontFace::Load(*path, error);
  if (!face && FirstTime(error)) LogWarning("font not usable: {}", error);
  return face;
}

}  // namespace

std::unique_ptr<FontFamily> FontFamily::Load(std::string_view family,
                                             const std::vector<std::filesystem::path>& folders) {
  // The table's spelling makes "sans", "Sans" and unknown names share one log key.
  const std::string name(FontCatalog::FamilyName(family));
  std::vector<Member> members;
  auto regular = Open(FontCatalog::Find(name, false, folders));
  if (!regular) {
    if (FirstTime("missing " + name))
      LogWarning("no usable font file for \"{}\" (looked for {} in {} and more)", name,
                 FontCatalog::Candidates(name, false).front(), folders.empty() ? "" : folders.back().string());
    return nullptr;
  }
  // The name is taken before the face is moved into members, which leaves regular null.
  std::string described = regular->name();
  members.push_back({std::move(regular), 0, false});
  if (auto bold = Open(FontCatalog::Find(name, true, folders)))
    members.push_back({std::move(bold), 0, true});
  else
    described += " (no bold face)";
  for (ScriptTag script : FontCatalog::FallbackScripts()) {
    for (bool bold : {false, true})
      if (auto face = Open(FontCatalog::FindFirst(FontCatalog::ScriptCandidates(script, bold), folders))) {
        if (!bold) described += ", " + face->name();
        members.push_back({std::move(face), script, bold});
      }
  }
  if (FirstTime("font " + name)) LogInfo("UI font \"{}\": {}", name, described);
  return std::make_unique<FontFamily>(name, std::move(members));
}

// There must be at least one member, as primary() dereferences the front one. The stable partition
// keeps the others in their given order, which is FaceFor's fallback order.
FontFamily::FontFamily(std::string name, std::vector<Member> members)
    : name_(std::move(name)), members_(std::move(members)) {
  // The family's own regular face leads: metrics and the last resort come from it.
  std::stable_partition(members_.begin(), members_.end(), [](const Member& m) { return m.script == 0 && !m.bold; });
}

float FontFamily::Ascent() const {
  return primary().ascent();
}

float FontFamily::LineHeight() const {
  return primary().lineHeight();
}

FontFamily::Pick FontFamily::FaceFor(char32_t c, ScriptTag script, bool bold, const FontFace* previous) const {
  const auto variant = [&](ScriptTag s) -> Pick {
    const Member* regular = nullptr;
    const Member* boldMember = nullptr;
    for (const Member& m : members_)
      if (m.script == s) (m.bold ? boldMember : regular) = &m;
    // A script without a regular face counts as absent, even when its bold face is loaded.
    if (!regular) return {nullptr, false};
    if (bold && boldMember) return {boldMember->face.get(), false};
    return {regular->face.get(), bold};
  };
  // A mark is shaped with its letter; spaces, digits and signs stay in the face they are in.
  const ScriptTag own = TextShaper::ScriptOf(c);
  // Only the face pointer is passed along, so the member list is searched again to learn whether
  // that face is already bold. A mark stays even if the face lacks it; a neutral character stays
  // only if the face has its glyph.
  if (previous) {
    const bool neutral = own == TextShaper::kCommon || own == TextShaper::kInherited;
    if (TextShaper::Extends(c) || (neutral && previous->HasGlyph(c)))
      for (const Member& m : members_)
        if (m.face.get() == previous) return {previous, bold && !m.bold};
  }
  // The script's own face, the family's, then the rest without repeats: an Arabic request with
  // both fallbacks loaded tries Arabic, 0, Devanagari.
  std::vector<ScriptTag> order;
  if (script != 0) order.push_back(script);
  order.push_back(0);
  for (const Member& m : members_)
    if (std::find(order.begin(), order.end(), m.script) == order.end()) order.push_back(m.script);
  for (ScriptTag s : order)
    if (const Pick p = variant(s); p.face && p.face->HasGlyph(c)) return p;
  // No face has the character, so the family's own is used regardless and the caller still gets a
  // face to shape with.
  return variant(0);
}

void FontFamily::ShapeUncached(std::u32string_view text, size_t begin, size_t end, ScriptTag script, bool rightToLeft,
                               bool bold, std::vector<FontGlyph>& out) const {
  // Stretches of one face each, in logical order; a right-to-left request lists them backwards.
  struct Piece {
    size_t begin, end;
    Pick pick;
  };
  std::vector<Piece> pieces;
  const FontFace* previous = nullptr;
  for (size_t i = begin; i < end; ++i) {
    const Pick p = FaceFor(text[i], script, bold, previous);
    // If only characters 2 and 3 of five need another face, the pieces are [0,2), [2,4) and [4,5).
    if (!pieces.empty() && pieces.back().pick.face == p.face && pieces.back().pick.fakeBold == p.fakeBold)
      pieces.back().end = i + 1;
    else
      pieces.push_back({i, i + 1, p});
    previous = p.face;
  }
  // Only the order of the pieces is turned here; the shaper is told the direction and orders the
  // glyphs within each.
  if (rightToLeft) std::reverse(pieces.begin(), pieces.end());
  std::vector<ShapedGlyph> shaped;
  for (const Piece& piece : pieces) {
    shaped.clear();
    // The shaper gets the whole text with the piece's bounds, so it can see the neighbours across
    // a change of face.
    TextShaper::Shape(*piece.pick.face, text, piece.begin, piece.end, script, rightToLeft, shaped);
    // The face pointer is borrowed from members_, so the glyphs must not outlive this family.
    for (const ShapedGlyph& g : shaped) out.push_back({g, piece.pick.face, piece.pick.fakeBold});
  }
}

void FontFamily::Shape(const ShapeRequest& request, std::vector<FontGlyph>& out) const {
  const size_t n = request.paragraph.size();
  const size_t end = std::min(request.end, n);
  if (request.begin >= end) return;
  // A stretch [10,15) of a long paragraph is cut out as [6,19) and becomes [4,9) within the slice.
  const size_t from = request.begin > kContext ? request.begin - kContext : 0;
  const size_t to = std::min(n, end + kContext);
  const std::u32string_view slice = request.paragraph.substr(from, to - from);
  key_.clear();
  key_.push_back(static_cast<char32_t>((request.bold ? 1 : 0) | (request.rightToLeft ? 2 : 0)));
  key_.push_back(static_cast<char32_t>(request.script));
  // Positions are relative to the slice, so the same words with the same surroundings hit the
  // cache wherever they stand in a paragraph.
  key_.push_back(static_cast<char32_t>(request.begin - from));
  key_.push_back(static_cast<char32_t>(end - from));
  key_.append(slice);
  auto it = cache_.find(key_);
  if (it == cache_.end()) {
    // The whole cache goes at once, before the insertion, so the iterator taken from emplace stays
    // valid.
    if (cache_.size() >= kMaxCachedShapes) cache_.clear();
    std::vector<FontGlyph> glyphs;
    ShapeUncached(slice, request.begin - from, end - from, request.script, request.rightToLeft, request.bold, glyphs);
    it = cache_.emplace(key_, std::move(glyphs)).first;
  }
  // Each glyph is copied, so the cached clusters stay relative to the slice while the caller's
  // count from the paragraph's start: 4 becomes 10 when from is 6.
  for (FontGlyph g : it->second) {
    g.shaped.cluster += static_cast<uint32_t>(from);
    out.push_back(g);
  }
}

}  // namespace engine
