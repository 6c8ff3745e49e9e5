/*
 * Converts between Bitmap and PNG files through the stb libraries, reporting failures as text in
 * `error`.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine {

bool ImageFile::WritePng(const Bitmap& image, const std::filesystem::path& path, std::string& error) {
  // The encoder reads width * height * 4 bytes unchecked, so a 2 x 3 image must hold exactly 24.
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "no image to write";
    return false;
  }
  std::error_code ec;
  // The error code is not examined: a folder that could not be made shows up as the failed write
  // below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<Bitmap> ImageFile::ReadPng(const std::filesystem::path& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb expand or convert to four channels, whatever the file holds.
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    error = "cannot read " + path.string() + (reason ? std::string(": ") + reason : std::string());
    return std::nullopt;
  }
  Bitmap image(w, h);
  std::memcpy(image.rgba.data(), data, image.rgba.size());
  stbi_image_free(data);
  return image;
}

}  // namespace engine
