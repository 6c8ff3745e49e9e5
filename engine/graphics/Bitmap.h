#pragma once
// An RGBA image in memory, 8 bits per channel, top row first: screenshots and product icons.
// Not called Image: that is the UI component, and two classes of one name in one namespace
// break the one-definition rule (their inline members collide at link time).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Bitmap() = default;
  /// A width x height image filled with one colour.
  Bitmap(int w, int h, uint32_t fillRgba = 0);
  bool empty() const { return width <= 0 || height <= 0; }
  /// The four channels of a pixel; (0, 0) is the top-left corner.
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  /// Reverses the row order (GL reads bottom row first).
  void FlipVertically();
};

}  // namespace engine
