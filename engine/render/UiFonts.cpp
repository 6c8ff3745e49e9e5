/*
 * Rasterises glyphs into a CPU copy of one atlas and uploads the changed rows to a GL texture; it
 * also builds the font atlas of ImGui's panels. Load comes first, with an ImGui and a GL context
 * current. Then each frame runs BeginFrame, any number of Get calls while drawing, and Upload
 * before the draw data is rendered. Glyph entries, pixels, shelf position and dirty rows describe
 * the same atlas, so they are reset together.
 */
#include "engine/render/UiFonts.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/text/FontFace.h"
#include "engine/ui/FontCatalog.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

// Load casts the catalog's range table to ImWchar, which works only with equal widths.
static_assert(sizeof(ImWchar) == sizeof(uint16_t), "glyph ranges are 16-bit");

namespace {

constexpr float kPanelEm = 15;
// Glyphs are kept apart so linear filtering never reads a neighbour.
constexpr int kPadding = 1;
// Up to this many pixels per em every whole size is its own; above, sizes step by an eighth of
// an octave (about 9 %), so a popup tweening its scale reuses a handful of sizes.
constexpr float kExactUpTo = 28;
constexpr float kLargest = 256;

// Works out the whole pixel size a request shares with its neighbours. 100 px gives log2(100/28) =
// 1.84, rounded to 1.875, and 28 * 2^1.875 = 103. The clamp comes before the rounding, so the top
// step is 266, not 256.
int SizeStep(float pixelsPerEm) {
  const float px = std::clamp(pixelsPerEm, 4.0f, kLargest);
  if (px <= kExactUpTo) return static_cast<int>(std::lround(px));
  const float steps = std::round(std::log2(px / kExactUpTo) * 8) / 8;
  return static_cast<int>(std::lround(kExactUpTo * std::exp2(steps)));
}

void SetSwizzledParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // One channel, read as white with the glyph's coverage for alpha.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

}  // namespace

// The multiplication spreads small glyph numbers over the word, and the size, at most 266, fits
// the top 16 bits.
size_t UiFonts::KeyHash::operator()(const Key& k) const {
  return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.glyph) * 0x9E3779B97F4A7C15ull) ^
         (static_cast<size_t>(k.size) << 48);
}

UiFonts::UiFonts(TextMetrics& metrics) : textMetrics_(metrics) {}

UiFonts::~UiFonts() {
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (panelTexture_) {
    glDeleteTextures(1, &panelTexture_);
    // ImGui's atlas must not keep the id of a deleted texture.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
  }
}

bool UiFonts::Load() {
  const FontFamily* family = textMetrics_.Family("");
  hasFont_ = family != nullptr;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  if (family) {
    std::ifstream in(family->primary().name(), std::ios::binary);
    panelFontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // ImGui keeps this pointer until Build, so the table has to outlive that call.
  const auto* ranges = reinterpret_cast<const ImWchar*>(FontCatalog::FlatGlyphRanges().data());
  ImFont* panel = nullptr;
  if (!panelFontData_.empty()) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes stay in panelFontData_
    config.OversampleH = 2;
    config.OversampleV = 1;
    // ImGui sizes a font by its line height, not its em.
    panel = io.Fonts->AddFontFromMemoryTTF(panelFontData_.data(), static_cast<int>(panelFontData_.size()),
                                           kPanelEm * family->primary().lineHeight(), &config, ranges);
  }
  // Added even when a family was found, since fallbackFont_ needs it.
  ImFont* builtIn = io.Fonts->AddFontDefault();
  if (!io.Fonts->Build()) LogError("cannot build the developer panels' font atlas");
  panelFont_ = panel ? panel : builtIn;
  fallbackFont_ = builtIn;
  io.FontDefault = const_cast<ImFont*>(panelFont_);
  UploadPanelFont();

  // Get adds no glyph until these 4,194,304 bytes exist.
  pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  glGenTextures(1, &atlas_);
  // The caller's texture binding is put back after the upload, as in the other uploads here.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  SetSwizzledParameters();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return hasFont_;
}

void UiFonts::UploadPanelFont() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (!panelTexture_) glGenTextures(1, &panelTexture_);
  glBindTexture(GL_TEXTURE_2D, panelTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  SetSwizzledParameters();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(panelTexture_)));
  // GL has its copy now, so ImGui's pixels can go.
  io.Fonts->ClearTexData();
}

void* UiFonts::atlasTexture() const {
  return reinterpret_cast<void*>(static_cast<intptr_t>(atlas_));
}

void UiFonts::BeginFrame() {
  if (!full_ && generation_ == textMetrics_.generation()) return;
  // Faces may have been dropped (new font folders) and their glyphs with them; a full atlas
  // starts over with the glyphs the next frames ask for.
  generation_ = textMetrics_.generation();
  // Nothing was placed since the last reset, so noting the generation is enough.
  if (glyphs_.empty() && !full_) return;
  // Pointers returned by Get end here.
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  shelfY_ = shelfHeight_ = shelfX_ = 0;
  // The whole texture is sent again, so old coverage also leaves the gaps between glyphs.
  dirtyTop_ = 0;
  dirtyBottom_ = kAtlasSize;
  full_ = false;
}

// Fills shelves left to right, top to bottom. Glyphs of 20x30 take 21 columns each, so 97 fit on a
// shelf and the next one opens a shelf at y = 31. False means there is no room.
bool UiFonts::Place(int width, int height, int& x, int& y) {
  if (width + kPadding > kAtlasSize || height + kPadding > kAtlasSize) return false;
  if (shelfX_ + width + kPadding > kAtlasSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + kPadding);
  return true;
}

const UiFonts::Glyph* UiFonts::Get(const FontFace& face, uint32_t glyph, float pixelsPerEm) {
  const Key key{&face, glyph, SizeStep(pixelsPerEm)};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  // Once full, new glyphs are refused until BeginFrame; those already placed are still found
  // above.
  if (full_ || pixels_.empty()) return nullptr;
  GlyphBitmap bitmap;
  Glyph out;
  if (!face.Rasterize(glyph, static_cast<float>(key.size), bitmap)) return &(glyphs_[key] = out);  // not again
  int x = 0, y = 0;
  // A glyph without pixels, such as a space, is stored invisible and takes no room.
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      if (!warnedFull_) LogWarning("the UI's glyph atlas is full; it starts over");
      warnedFull_ = true;
      full_ = true;
      return nullptr;
    }
    for (int row = 0; row < bitmap.height; ++row)
      std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width, bitmap.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * kAtlasSize + x);
    dirtyTop_ = std::min(dirtyTop_, y);
    dirtyBottom_ = std::max(dirtyBottom_, y + bitmap.height);
    constexpr float inv = 1.0f / kAtlasSize;
    out.uv0 = Vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
    out.uv1 = Vec2(static_cast<float>(x + bitmap.width), static_cast<float>(y + bitmap.height)) * inv;
    // bitmap.top counts upwards from the baseline while y runs down, so top 12 and height 15 give
    // a quad from -12 to 3.
    out.min = Vec2(static_cast<float>(bitmap.left), static_cast<float>(-bitmap.top));
    out.max = out.min + Vec2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    out.visible = true;
  }
  // Stored at its step's size; scaled to the size asked for by the caller's factor.
  return &(glyphs_[key] = out);
}

// Get's quads are at the step's size: for 100 px the step is 103 and the factor about 0.97.
float UiFonts::StepScale(float pixelsPerEm) {
  return pixelsPerEm / static_cast<float>(SizeStep(pixelsPerEm));
}

void UiFonts::Upload() {
  if (dirtyTop_ >= dirtyBottom_ || !atlas_) return;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kAtlasSize, dirtyBottom_ - dirtyTop_, GL_RED, GL_UNSIGNED_BYTE,
                  pixels_.data() + static_cast<std::ptrdiff_t>(dirtyTop_) * kAtlasSize);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  // An inverted range means nothing is dirty, and the first min and max in Get replace both ends.
  dirtyTop_ = kAtlasSize;
  dirtyBottom_ = 0;
}

}  // namespace engine
