#pragma once
// PNG files to and from images.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/graphics/Bitmap.h"

namespace engine {

class ImageFile {
 public:
  /// Writes an RGBA PNG, creating missing folders; false with `error` set on failure.
  static bool WritePng(const Bitmap& image, const std::filesystem::path& path, std::string& error);
  /// Reads any PNG as RGBA; nothing with `error` set when it cannot be read.
  static std::optional<Bitmap> ReadPng(const std::filesystem::path& path, std::string& error);
};

}  // namespace engine
