#include "engine/ui/TextMetrics.h"

#include "engine/ui/FontCatalog.h"

namespace engine {

TextMetrics::TextMetrics(Engine&) : folders_(FontCatalog::SearchFolders()) {}

TextMetrics::~TextMetrics() = default;

const FontFamily* TextMetrics::Loaded(std::string_view family) const {
  const std::string_view name = FontCatalog::FamilyName(family);
  auto it = loaded_.find(name);
  if (it == loaded_.end()) {
    it = loaded_.emplace(std::string(name), FontFamily::Load(name, folders_)).first;
    // A failed load counts too: its null entry is new in the cache.
    ++generation_;
  }
  return it->second.get();
}

const FontFamily* TextMetrics::Family(std::string_view font) const {
  if (const FontFamily* f = Loaded(font)) return f;
  return Loaded("");
}

const FontMetrics& TextMetrics::For(std::string_view font) const {
  if (auto it = installed_.find(FontCatalog::FamilyName(font)); it != installed_.end()) return *it->second;
  if (auto it = installed_.find(FontCatalog::FamilyName("")); it != installed_.end() && !Loaded(font))
    return *it->second;
  if (const FontFamily* f = Family(font)) return *f;
  return EstimatedFontMetrics::Instance();
}

void TextMetrics::Install(std::string_view family, const FontMetrics* metrics) {
  const std::string name(FontCatalog::FamilyName(family));
  if (metrics)
    installed_[name] = metrics;
  else
    installed_.erase(name);
  ++generation_;
}

void TextMetrics::SetFolders(std::vector<std::filesystem::path> folders) {
  folders_ = std::move(folders);
  // Destroys the families, so pointers and references obtained earlier from Family or For must be
  // fetched again.
  loaded_.clear();
  ++generation_;
}

}  // namespace engine
