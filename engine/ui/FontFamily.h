#pragma once
// The loaded fonts of one family (FontCatalog): its own regular and bold files and, for each
// script they lack, that script's font, shaped with HarfBuzz. Each character is drawn from the
// first face that has it (the script's own face first), marks stay with their letter, and the
// shaped stretches are cached, so laying out the same label again costs a lookup.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/FontFace.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

class FontFamily final : public FontMetrics {
 public:
  /// A face and the script it is there for (the family's own face: 0).
  struct Member {
    std::unique_ptr<FontFace> face;
    ScriptTag script = 0;
    bool bold = false;
  };

  /// Loads `family` from `folders`; null when its regular file is missing or unreadable (logged
  /// once per process). Missing bold or script files are logged and done without.
  static std::unique_ptr<FontFamily> Load(std::string_view family, const std::vector<std::filesystem::path>& folders);
  /// A family of faces already open; the first regular member is the family's own face.
  FontFamily(std::string name, std::vector<Member> members);

  void Shape(const ShapeRequest& request, std::vector<FontGlyph>& out) const override;
  float Ascent() const override;
  float LineHeight() const override;

  const std::string& name() const { return name_; }
  /// The family's own regular face.
  const FontFace& primary() const { return *members_.front().face; }
  /// Shaped stretches held in the cache.
  size_t cachedShapes() const { return cache_.size(); }

 private:
  struct Pick {
    const FontFace* face;
    bool fakeBold;
  };
  Pick FaceFor(char32_t c, ScriptTag script, bool bold, const FontFace* previous) const;
  void ShapeUncached(std::u32string_view text, size_t begin, size_t end, ScriptTag script, bool rightToLeft, bool bold,
                     std::vector<FontGlyph>& out) const;

  std::string name_;
  std::vector<Member> members_;
  mutable std::unordered_map<std::u32string, std::vector<FontGlyph>> cache_;
  mutable std::u32string key_;
};

}  // namespace engine
