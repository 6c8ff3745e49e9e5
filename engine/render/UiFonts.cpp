#include "engine/render/UiFonts.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/ui/FontCatalog.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

static_assert(sizeof(ImWchar) == sizeof(uint16_t), "glyph ranges are 16-bit");

namespace {

// Oversampling sharpens small text placed at fractional pixels; large text does not need it.
int OversampleFor(float size) {
  return size < 30 ? 2 : 1;
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Pixel height per em: ImGui sizes fonts by their ascent-to-descent height.
float EmRatio(const std::vector<unsigned char>& data) {
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return 1;
  const float perHeight = stbtt_ScaleForPixelHeight(&info, 1);
  const float perEm = stbtt_ScaleForMappingEmToPixels(&info, 1);
  return perHeight > 0 && perEm > 0 ? perEm / perHeight : 1;
}

}  // namespace

// Layout metrics from the largest size, per em.
class UiFonts::Metrics final : public FontMetrics {
 public:
  Metrics(const ImFont* regular, const ImFont* bold, float emRatio)
      : regular_(regular), bold_(bold ? bold : regular), emRatio_(emRatio) {}
  float Advance(char32_t c, bool bold) const override {
    if (c >= 0x300 && c <= 0x36F) return 0;  // combining accents sit on the letter before
    const ImFont* f = bold ? bold_ : regular_;
    const ImWchar w = c <= 0xFFFF ? static_cast<ImWchar>(c) : static_cast<ImWchar>(0xFFFD);
    const ImFontGlyph* g = f->FindGlyph(w);
    return g ? g->AdvanceX / f->FontSize * emRatio_ : 0;
  }
  float Ascent() const override { return regular_->Ascent / regular_->FontSize * emRatio_; }
  float LineHeight() const override { return emRatio_; }

 private:
  const ImFont* regular_;
  const ImFont* bold_;
  float emRatio_;
};

struct UiFonts::Family {
  std::string name;
  std::vector<unsigned char> regularData, boldData;
  float emRatio = 1;
  ImFont* regular[kSizeCount] = {};
  ImFont* bold[kSizeCount] = {};
  std::unique_ptr<Metrics> metrics;
};

UiFonts::UiFonts(TextMetrics& metrics) : textMetrics_(metrics) {}

UiFonts::~UiFonts() {
  for (const auto& f : families_) textMetrics_.Install(f->name, nullptr);
  if (texture_) {
    glDeleteTextures(1, &texture_);
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
  }
}

bool UiFonts::Load() {
  wanted_.insert(std::string(FontCatalog::FamilyName("")));
  Build();
  return hasFont_;
}

UiFonts::Family* UiFonts::Loaded(std::string_view name) {
  for (auto& f : families_)
    if (f->name == name) return f.get();
  return nullptr;
}

void UiFonts::Build() {
  ImGuiIO& io = ImGui::GetIO();
  for (const auto& f : families_) textMetrics_.Install(f->name, nullptr);
  families_.clear();
  io.Fonts->Clear();
  const auto folders = FontCatalog::SearchFolders();
  const auto* ranges = reinterpret_cast<const ImWchar*>(FontCatalog::FlatGlyphRanges().data());
  for (const std::string& name : wanted_) {
    const auto regularPath = FontCatalog::Find(name, false, folders);
    if (!regularPath) {
      LogWarning("no font file for \"{}\" (looked for {} in {} and more)", name,
                 FontCatalog::Candidates(name, false).front(), folders.size() > 1 ? folders[1].string() : "");
      continue;
    }
    auto family = std::make_unique<Family>();
    family->name = name;
    family->regularData = ReadFile(*regularPath);
    if (const auto boldPath = FontCatalog::Find(name, true, folders)) family->boldData = ReadFile(*boldPath);
    if (family->regularData.empty()) continue;
    family->emRatio = EmRatio(family->regularData);
    for (int i = 0; i < kSizeCount; ++i) {
      for (int b = 0; b < 2; ++b) {
        auto& data = b ? family->boldData : family->regularData;
        if (data.empty()) continue;
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // the family keeps the file's bytes
        config.OversampleH = OversampleFor(kSizes[i]);
        config.OversampleV = 1;
        (b ? family->bold : family->regular)[i] = io.Fonts->AddFontFromMemoryTTF(
            data.data(), static_cast<int>(data.size()), kSizes[i] * family->emRatio, &config, ranges);
      }
    }
    if (announced_.insert(name).second)
      LogInfo("UI font \"{}\": {}{}", name, regularPath->string(), family->boldData.empty() ? " (no bold face)" : "");
    families_.push_back(std::move(family));
  }
  hasFont_ = !families_.empty();
  if (!hasFont_) io.Fonts->AddFontDefault();
  if (!io.Fonts->Build()) LogError("cannot build the UI's font atlas");
  LogDebug("UI font atlas {}x{}", io.Fonts->TexWidth, io.Fonts->TexHeight);
  for (auto& f : families_) {
    f->metrics = std::make_unique<Metrics>(f->regular[kSizeCount - 1], f->bold[kSizeCount - 1], f->emRatio);
    textMetrics_.Install(f->name, f->metrics.get());
  }
  panelFont_ = hasFont_ ? families_.front()->regular[0] : io.Fonts->Fonts[0];
  io.FontDefault = const_cast<ImFont*>(panelFont_);
  Upload();
  dirty_ = false;
}

void UiFonts::Upload() {
  // One channel, read as white with the glyph's coverage for alpha: a quarter of the memory of
  // the RGBA texture the backend would make.
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)));
  io.Fonts->ClearTexData();
}

void UiFonts::Update() {
  if (dirty_) Build();
}

UiFonts::Face UiFonts::Get(std::string_view font, bool bold, float pixelSize) {
  const std::string_view name = FontCatalog::FamilyName(font);
  if (!FontCatalog::IsKnownFamily(font) && warned_.insert(std::string(font)).second)
    LogWarning("no font family \"{}\"; labels use {}", font, name);
  Family* family = Loaded(name);
  if (!family && !wanted_.count(std::string(name))) {
    wanted_.insert(std::string(name));
    dirty_ = true;
  }
  if (!family) family = families_.empty() ? nullptr : families_.front().get();
  if (!family) return {ImGui::GetIO().Fonts->Fonts[0], 1, bold};
  // The smallest size at least nearly as large, so text is scaled down rather than up.
  int i = 0;
  while (i + 1 < kSizeCount && kSizes[i] < pixelSize * 0.9f) ++i;
  const ImFont* f = bold ? family->bold[i] : family->regular[i];
  return {f ? f : family->regular[i], family->emRatio, bold && !f};
}

}  // namespace engine
