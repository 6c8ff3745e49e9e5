/*
 * Picks the text the player reads for an item's name and brand: the translation when a key is set
 * and the tables have it, otherwise the catalogue's own text.
 */
#include "src/core/ItemSOData.h"

#include "engine/app/Engine.h"
#include "engine/locale/Localization.h"

namespace Game::Scripts {

namespace {
std::string Localised(engine::Engine& engine, const std::string& key, const std::string& fallback) {
  if (key.empty()) return fallback;
  auto& loc = engine.RequireService<engine::Localization>();
  return loc.Has(key) ? loc.Get(key) : fallback;
}
}  // namespace

std::string ItemSOData::ShownName(engine::Engine& engine) const {
  return Localised(engine, itemNameKey, itemName);
}

std::string ItemSOData::ShownBrand(engine::Engine& engine) const {
  return Localised(engine, itemBrandKey, itemBrand);
}

}  // namespace Game::Scripts
