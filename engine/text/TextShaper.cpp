/*
 * Wraps HarfBuzz's Unicode tables and its shaper. `ResolveScripts` gives each character a concrete
 * script, so that text can be cut into runs, and `Shape` turns one such run into glyphs measured
 * per em. The shaping buffer belongs to the calling thread and is emptied at each use, so results
 * are copied out before `Shape` returns.
 */
#include "engine/text/TextShaper.h"

#include <hb.h>

#include <memory>

#include "engine/text/FontFaceImpl.h"

namespace engine {

namespace {

struct BufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

// One buffer per thread, reused: creating one per run costs more than the shaping of a label.
hb_buffer_t* SharedBuffer() {
  thread_local std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  // Clearing also drops the previous run's direction, script and language, which is why `Shape`
  // sets all three every time.
  hb_buffer_clear_contents(buffer.get());
  return buffer.get();
}

}  // namespace

ScriptTag TextShaper::ScriptOf(char32_t c) {
  return static_cast<ScriptTag>(hb_unicode_script(hb_unicode_funcs_get_default(), c));
}

std::vector<ScriptTag> TextShaper::ResolveScripts(std::u32string_view text) {
  std::vector<ScriptTag> out(text.size(), kCommon);
  ScriptTag current = 0;
  size_t pending = 0;  // leading characters still waiting for a script
  for (size_t i = 0; i < text.size(); ++i) {
    const ScriptTag s = ScriptOf(text[i]);
    if (s == kCommon || s == kInherited || s == HB_SCRIPT_UNKNOWN) {
      if (current)
        out[i] = current;
      else
        ++pending;
      continue;
    }
    // The undecided characters are exactly the first `pending` ones, so the first real script
    // fills them from index 0. In "1 a", the digit and the space both become Latin.
    if (!current)
      for (size_t k = 0; k < pending; ++k) out[k] = s;
    current = s;
    out[i] = s;
  }
  if (!current)
    for (auto& s : out) s = kLatin;
  return out;
}

bool TextShaper::Extends(char32_t c) {
  // The joiners are format characters by category, not marks, so the switch below would miss them.
  if (c == 0x200C || c == 0x200D) return true;  // zero-width non-joiner and joiner
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool TextShaper::IsRightToLeft(ScriptTag script) {
  return hb_script_get_horizontal_direction(static_cast<hb_script_t>(script)) == HB_DIRECTION_RTL;
}

void TextShaper::Shape(const FontFace& face, std::u32string_view text, size_t begin, size_t end, ScriptTag script,
                       bool rightToLeft, std::vector<ShapedGlyph>& out) {
  if (begin >= end || end > text.size()) return;
  hb_buffer_t* buffer = SharedBuffer();
  // The whole text is passed with the run as a range inside it. HarfBuzz sees the neighbours as
  // context, and clusters come back as indices into `text`, not into the run.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(begin), static_cast<int>(end - begin));
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
  hb_buffer_set_language(buffer, hb_language_get_default());
  hb_shape(face.impl().font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  // The font is scaled to its units per em, so an advance of 1024 in a 2048-unit font becomes 0.5.
  const float perUnit = 1.0f / static_cast<float>(face.unitsPerEm());
  out.reserve(out.size() + count);
  // After shaping, `codepoint` holds a glyph index, no longer a character.
  for (unsigned i = 0; i < count; ++i)
    out.push_back({info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) * perUnit,
                   static_cast<float>(pos[i].x_offset) * perUnit, static_cast<float>(pos[i].y_offset) * perUnit});
}

}  // namespace engine
