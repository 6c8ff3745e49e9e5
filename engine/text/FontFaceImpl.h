#pragma once
// The outside libraries' objects behind a FontFace; only engine/text includes this.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/text/FontFace.h"

namespace engine {

struct FontFace::Impl {
  ~Impl();
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  // A library per face: FreeType objects are then never shared between threads.
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  hb_font_t* font = nullptr;
  unsigned unitsPerEm = 0;
};

}  // namespace engine
