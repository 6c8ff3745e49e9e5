/*
 * Opens one font for two libraries over a single copy of its bytes: HarfBuzz for metrics, glyph
 * lookup and ink boxes, FreeType for bitmaps. `Load` gets the bytes from a process-wide cache and
 * hands them to `FromBytes`, which returns a face only once both libraries accept the data.
 * Measures are divided by the units per em, while `Rasterize` works in pixels and sets its size
 * anew on each call.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/text/FontFaceImpl.h"

namespace engine {

namespace {

// Fonts are shared read-only between the faces of every engine in the process (tests start
// many): a file is read once.
std::shared_ptr<const std::vector<uint8_t>> ReadShared(const std::filesystem::path& path, std::string& error) {
  // The lock is held during the read as well, so two threads asking for the same new file don't
  // both read it.
  static std::mutex mutex;
  // Weak pointers leave ownership with the faces: the bytes go when the last holder does, and a
  // later request reads the file again.
  static std::vector<std::pair<std::string, std::weak_ptr<const std::vector<uint8_t>>>> cache;
  const std::string key = path.string();
  std::lock_guard lock(mutex);
  for (const auto& [name, weak] : cache)
    if (name == key)
      if (auto bytes = weak.lock()) return bytes;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + key;
    return nullptr;
  }
  auto bytes = std::make_shared<const std::vector<uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                            std::istreambuf_iterator<char>());
  // Dropping expired entries here also removes a stale one for this key, so a name doesn't pile up
  // duplicates.
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  cache.emplace_back(key, bytes);
  return bytes;
}

}  // namespace

// The order matters: `FT_Done_FreeType` would destroy the face too, leaving `ftFace` dangling. The
// null checks cover a face abandoned halfway through `FromBytes`. `bytes` is released only after
// this body, so both libraries can read it until they are closed.
FontFace::Impl::~Impl() {
  if (font) hb_font_destroy(font);
  if (ftFace) FT_Done_Face(ftFace);
  if (library) FT_Done_FreeType(library);
}

// Defined here because destroying the `unique_ptr` needs the complete `Impl`, which the public
// header only declares.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, std::string& error) {
  auto bytes = ReadShared(path, error);
  if (!bytes) return nullptr;
  return FromBytes(std::move(bytes), path.string(), error);
}

std::unique_ptr<FontFace> FontFace::FromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name,
                                              std::string& error) {
  if (!bytes || bytes->empty()) {
    error = name + ": empty font file";
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->name_ = std::move(name);
  face->impl_ = std::make_unique<Impl>();
  Impl& m = *face->impl_;
  m.bytes = std::move(bytes);
  if (FT_Init_FreeType(&m.library) != 0) {
    error = face->name_ + ": FreeType did not start";
    return nullptr;
  }
  if (FT_New_Memory_Face(m.library, m.bytes->data(), static_cast<FT_Long>(m.bytes->size()), 0, &m.ftFace) != 0 ||
      !FT_IS_SCALABLE(m.ftFace) || m.ftFace->units_per_EM == 0) {
    error = face->name_ + ": not a scalable font";
    return nullptr;
  }
  // HarfBuzz reads the same bytes; the blob does not copy them (the face keeps them alive).
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(m.bytes->data()),
                                   static_cast<unsigned>(m.bytes->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, 0);
  // HarfBuzz objects are reference counted: the face holds the blob and the font holds the face,
  // so the local references can go at once, and destroying the font frees the chain.
  hb_blob_destroy(blob);
  m.font = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  m.unitsPerEm = hb_face_get_upem(hb_font_get_face(m.font));
  if (m.unitsPerEm == 0 || hb_face_get_glyph_count(hb_font_get_face(m.font)) == 0) {
    error = face->name_ + ": HarfBuzz finds no glyphs";
    return nullptr;
  }
  // Shaping in design units: positions are exact integers, the same at every size.
  hb_font_set_scale(m.font, static_cast<int>(m.unitsPerEm), static_cast<int>(m.unitsPerEm));
  hb_font_extents_t extents{};
  hb_font_get_h_extents(m.font, &extents);
  const float em = static_cast<float>(m.unitsPerEm);
  const float ascent = static_cast<float>(extents.ascender) / em;
  // HarfBuzz gives the descender as negative below the baseline. With 1000 units per em, 900 and
  // -250 become an ascent of 0.9, a descent of 0.25 and a line height of 1.15.
  const float descent = -static_cast<float>(extents.descender) / em;
  // Implausible or absent metrics leave the defaults of 0.8, 0.2 and 1.0 in place instead of
  // failing the load.
  if (std::isfinite(ascent) && std::isfinite(descent) && ascent > 0 && ascent + descent > 0.5f &&
      ascent + descent < 4) {
    face->ascent_ = ascent;
    face->descent_ = descent;
    face->lineHeight_ = ascent + descent;
  }
  return face;
}

bool FontFace::HasGlyph(char32_t c) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's "missing glyph" box, so a mapping to it doesn't count.
  return hb_font_get_nominal_glyph(impl_->font, c, &glyph) && glyph != 0;
}

unsigned FontFace::unitsPerEm() const {
  return impl_->unitsPerEm;
}

GlyphBox FontFace::InkBox(uint32_t glyph) const {
  hb_glyph_extents_t e{};
  if (!hb_font_get_glyph_extents(impl_->font, glyph, &e)) return {};
  // With 1000 units per em, a y bearing of 700 and a height of -710 give a top of -0.7 and a
  // bottom of 0.01, just under the baseline.
  const float perUnit = 1.0f / static_cast<float>(impl_->unitsPerEm);
  // HarfBuzz measures y up from the baseline, with a negative height.
  return {static_cast<float>(e.x_bearing) * perUnit, -static_cast<float>(e.y_bearing) * perUnit,
          static_cast<float>(e.x_bearing + e.width) * perUnit, -static_cast<float>(e.y_bearing + e.height) * perUnit};
}

bool FontFace::Rasterize(uint32_t glyph, float pixelsPerEm, GlyphBitmap& out) const {
  out = GlyphBitmap{};
  FT_Face ft = impl_->ftFace;
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(pixelsPerEm >= 1 && pixelsPerEm <= 512) || glyph >= static_cast<uint32_t>(ft->num_glyphs)) return false;
  // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 12.5 pixels become 800.
  // This changes the shared `ftFace` even though the method is const.
  if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64)), 72, 72) != 0) return false;
  // Light hinting only snaps vertically, so the shaper's unhinted advances still fit.
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  // The copy below assumes one byte per pixel. A glyph without rows has nothing to copy, so its
  // mode doesn't matter.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) return false;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // `pitch` is the distance in bytes between rows and can exceed the width, so rows are copied
    // one by one into the tightly packed output.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return true;
}

}  // namespace engine
