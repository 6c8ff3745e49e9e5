#include "engine/ui/TextMetrics.h"

#include "engine/ui/FontCatalog.h"

namespace engine {

const FontMetrics& TextMetrics::For(std::string_view font) const {
  if (auto it = families_.find(FontCatalog::FamilyName(font)); it != families_.end()) return *it->second;
  if (auto it = families_.find(FontCatalog::FamilyName("")); it != families_.end()) return *it->second;
  return EstimatedFontMetrics::Instance();
}

void TextMetrics::Install(std::string_view family, const FontMetrics* metrics) {
  const std::string name(FontCatalog::FamilyName(family));
  if (metrics)
    families_[name] = metrics;
  else
    families_.erase(name);
  ++generation_;
}

}  // namespace engine
