/*
 * Allocates an image filled with one colour and turns its rows upside down in place.
 */
#include "engine/graphics/Bitmap.h"

#include <algorithm>

namespace engine {

Bitmap::Bitmap(int w, int h, uint32_t fillRgba) : width(std::max(w, 0)), height(std::max(h, 0)) {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  // Red sits in the top byte, so 0xFF8000FF becomes 255, 128, 0, 255.
  const uint8_t c[4] = {static_cast<uint8_t>(fillRgba >> 24), static_cast<uint8_t>(fillRgba >> 16),
                        static_cast<uint8_t>(fillRgba >> 8), static_cast<uint8_t>(fillRgba)};
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = c[i % 4];
}

void Bitmap::FlipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  // Swapping stops at half the height; with an odd height the middle row stays put.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

}  // namespace engine
