/*
 * Keeps two caches of GL textures, both filled through Upload. Named sprites are resolved once,
 * from a model icon or a PNG, and stay until destruction. Raw images are keyed by id, uploaded
 * again when their version changes, and freed once a whole interval between ReleaseUnusedRaw calls
 * passes without a request. The destructor deletes GL objects as well, so the context must still
 * be current then.
 */
#include "engine/render/UiTextures.h"

#include <epoxy/gl.h>

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteCatalog.h"

namespace engine {

namespace {

// Creates the texture on first use and otherwise respecifies its storage under the same id, so a
// raw image may change size. The caller's 2D binding is put back at the end.
void Upload(unsigned& id, int width, int height, const uint8_t* rgba) {
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A row length left by other code would make GL step through the pixels with the wrong stride; 0
  // means rows as wide as the image.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

}  // namespace

UiTextures::~UiTextures() {
  for (auto& [name, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  for (auto& [id, raw] : raw_)
    if (raw.texture.id) glDeleteTextures(1, &raw.texture.id);
}

const UiTextures::Texture& UiTextures::Get(const RawImage& image) {
  RawTexture& raw = raw_[image.id()];
  // Set ahead of the early return, so an unchanged image also survives the next release.
  raw.used = true;
  if (raw.version == image.version()) return raw.texture;
  raw.version = image.version();
  Texture& t = raw.texture;
  if (image.width() <= 0 || image.height() <= 0) {
    // An image that lost its pixels gives up its texture, but the entry keeps the new version, so
    // later calls return id 0 without coming here.
    if (t.id) glDeleteTextures(1, &t.id);
    t = {};
    return t;
  }
  t.width = image.width();
  t.height = image.height();
  Upload(t.id, t.width, t.height, image.pixels().data());
  return t;
}

void UiTextures::ReleaseUnusedRaw() {
  for (auto it = raw_.begin(); it != raw_.end();) {
    // A used entry only loses its mark here; it is freed by the following call unless Get marks it
    // again in between.
    if (it->second.used) {
      it->second.used = false;
      ++it;
      continue;
    }
    if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
    it = raw_.erase(it);
  }
}

const UiTextures::Texture& UiTextures::Get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  auto& catalog = engine_.RequireService<SpriteCatalog>();
  std::optional<Bitmap> image;
  std::string error;
  if (const std::string* model = catalog.ModelIconTemplate(name)) {
    const SpriteInfo* info = catalog.Find(name);
    // Only the declared width counts: 64 x 32 asks for size 64, and a missing or zero width for
    // 128.
    const int size = info && info->size.x > 0 ? static_cast<int>(info->size.x) : 128;
    image = engine_.RequireService<RenderRegistry>().RenderTemplateIcon(*model, size);
    if (!image) error = "the template \"" + *model + "\" has no model to draw";
  } else if (const auto file = SpriteCatalog::FileOf(engine_.assets().root(), name)) {
    image = ImageFile::ReadPng(*file, error);
  } else {
    error = SpriteCatalog::IsSafeName(name) ? "no sprites/" + name + ".png or textures/" + name + ".png"
                                            : "sprite names stay inside sprites/";
  }
  Texture t;
  if (!image || image->empty()) {
    LogError("sprite \"{}\": {}", name, error);
  } else {
    t.width = image->width;
    t.height = image->height;
    // Only a sprite the catalog doesn't know takes its size from the pixels; a declared entry is
    // left as it is.
    if (!catalog.Find(name)) catalog.Set(name, {{static_cast<float>(t.width), static_cast<float>(t.height)}, {}});
    Upload(t.id, t.width, t.height, image->rgba.data());
  }
  // Failures are stored too, with id 0, so they are logged once and not retried. References into
  // an unordered_map stay valid when later sprites are added.
  return textures_.emplace(name, t).first->second;
}

}  // namespace engine
