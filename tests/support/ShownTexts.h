#pragma once
// Texts a player should never read on screen: a raw localisation key, an asset's or a catalogue
// entry's joined-up name ("LicenseEverydayBasics", "Box15x15x15"), or a stand-in ("^_^").
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/locale/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"

namespace grocer::testing {

/// The names of every asset file: catalogue entries, templates, sprites, sounds.
inline std::set<std::string> AssetNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GROCER_TEST_ASSET_DIR))
    if (entry.is_regular_file()) names.insert(entry.path().stem().string());
  return names;
}

/// Capitals or digits inside one word.
inline bool IsJoinedUp(const std::string& text) {
  if (text.find(' ') != std::string::npos) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (std::islower(static_cast<unsigned char>(text[i - 1])) &&
        (std::isupper(static_cast<unsigned char>(text[i])) || std::isdigit(static_cast<unsigned char>(text[i]))))
      return true;
  return false;
}

/// Adds to `problems` every shown label of `scene` whose text is a key, an asset name or a
/// stand-in; `where` names the screen for the report.
inline void FindRawTexts(engine::Scene& scene, engine::Localization& locale, const std::set<std::string>& names,
                         const std::string& where, std::vector<std::string>& problems) {
  scene.ForEachNode([&](engine::SceneNode& n) {
    auto* label = n.GetComponent<engine::Label>();
    if (!label || !n.activeInHierarchy() || label->text.empty()) return;
    const std::string& text = label->text;
    const bool key = (text.front() == '_' && text.find(' ') == std::string::npos) || locale.Has(text);
    // A product may be called what its file is ("Spaghetti"); a joined-up name never is a text.
    const bool asset = names.count(text) > 0 && IsJoinedUp(text);
    const bool standIn = text.find("^_^") != std::string::npos;
    if (key || asset || standIn) problems.push_back(where + ": " + n.path() + " shows \"" + text + "\"");
  });
}

}  // namespace grocer::testing
