#pragma once
// A graphic that shows pixels made at run time (a video's frames): RGBA rows top first,
// stretched over the rectangle and multiplied by its colour. Whoever makes the pixels hands them
// over with SwapPixels; the renderer uploads them when their version moves. Works headless: the
// pixels are plain memory.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  RawImage() : id_(NextId()) {}

  template <class V>
  void VisitFields(V& v) {
    VisitGraphicFields(v);
  }

  /// Takes `rgba` (width x height x 4 bytes) as the picture and hands back the previous
  /// buffer in it, so a producer reuses its memory. A buffer of the wrong size clears the image.
  void SwapPixels(int width, int height, std::vector<uint8_t>& rgba) {
    const bool fits =
        width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    width_ = fits ? width : 0;
    height_ = fits ? height : 0;
    pixels_.swap(rgba);
    if (!fits) pixels_.clear();
    ++version_;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Moves with every new picture.
  uint64_t version() const { return version_; }
  /// Unique among all raw images of the process, for caches keyed by image.
  uint64_t id() const { return id_; }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  std::vector<uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  uint64_t version_ = 0;
  uint64_t id_;
};

}  // namespace engine
