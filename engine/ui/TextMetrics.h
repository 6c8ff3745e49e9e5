#pragma once
// The fonts labels lay their text out with, the same headless and in a window: each family is
// loaded from the system's font files (FontCatalog) the first time a label asks for it and
// shapes with HarfBuzz (FontFamily); the renderer draws the glyphs of that very layout. Without
// any font file an estimate stands in, so layout groups and size fitters still size rectangles
// to their text.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/ui/FontFamily.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

class TextMetrics : public EngineService {
 public:
  explicit TextMetrics(Engine&);
  ~TextMetrics() override;

  /// The metrics for a label's `font`: an installed stand-in, else that family's fonts, else
  /// the default family's, else the estimate.
  const FontMetrics& For(std::string_view font) const;
  /// The loaded fonts for `font` (or the default family's), or null when there are none.
  const FontFamily* Family(std::string_view font) const;
  /// Installs stand-in metrics for a family (FontCatalog names), over its fonts; null removes
  /// them. The caller keeps the metrics alive while they are installed.
  void Install(std::string_view family, const FontMetrics* metrics);
  /// Where font files are looked for (FontCatalog::SearchFolders by default); fonts already
  /// loaded are dropped.
  void SetFolders(std::vector<std::filesystem::path> folders);
  /// The default family has font files (else texts are measured by the estimate).
  bool hasFont() const { return Family("") != nullptr; }
  /// Changes whenever fonts are installed, loaded or dropped, so cached layouts know to go stale.
  uint64_t generation() const { return generation_; }

 private:
  const FontFamily* Loaded(std::string_view family) const;

  std::map<std::string, const FontMetrics*, std::less<>> installed_;
  // A family looked for and not found stays null, so it is looked for once.
  mutable std::map<std::string, std::unique_ptr<FontFamily>, std::less<>> loaded_;
  std::vector<std::filesystem::path> folders_;
  mutable uint64_t generation_ = 1;
};

}  // namespace engine
