#pragma once
// The measures labels lay their text out with: the loaded fonts' metrics by family, installed
// by the UI renderer in window mode, or the estimate when no font is loaded (headless), so
// layout groups and size fitters can size rectangles to their text either way.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/app/Engine.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

class TextMetrics : public EngineService {
 public:
  explicit TextMetrics(Engine&) {}

  /// The metrics for a label's `font`: that family's loaded font, else the default family's,
  /// else the estimate.
  const FontMetrics& For(std::string_view font) const;
  /// Installs a family's loaded font (FontCatalog names); null removes it. The caller keeps the
  /// metrics alive while they are installed.
  void Install(std::string_view family, const FontMetrics* metrics);
  /// A loaded font is installed.
  bool hasFont() const { return !families_.empty(); }
  /// Changes whenever fonts are installed or removed, so cached measures know to go stale.
  uint64_t generation() const { return generation_; }

 private:
  std::map<std::string, const FontMetrics*, std::less<>> families_;
  uint64_t generation_ = 1;
};

}  // namespace engine
