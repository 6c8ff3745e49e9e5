/*
 * Loads PNG files into mipmapped, repeating GL textures on first request and hands out the same id
 * afterwards. The map owns the textures until the destructor deletes them, which needs the GL
 * context current.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {

TextureCache::~TextureCache() {
  for (auto& [name, id] : textures_)
    if (id) glDeleteTextures(1, &id);
}

unsigned TextureCache::Get(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  GLuint id = 0;
  // Names are designer data: keep them inside the textures folder.
  const bool safe = name.find("..") == std::string::npos && !name.empty() && name.front() != '/';
  // This stays the message when the name is refused, because ReadPng is not called then.
  std::string error = "texture names stay inside textures/";
  auto image = safe ? ImageFile::ReadPng(root_ / "textures" / (name + ".png"), error) : std::nullopt;
  if (!image) {
    LogError("texture \"{}\": {}", name, error);
  } else {
    image->FlipVertically();  // GL's rows start at the bottom, where v = 0
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // A failure is stored as 0 too, so it is neither read nor logged again; a corrected file shows
  // only in a new cache.
  textures_.emplace(name, id);
  return id;
}

}  // namespace engine
