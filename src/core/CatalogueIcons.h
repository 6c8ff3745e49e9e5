#pragma once
// The catalogue's pictures are drawn from its models: a product's icon is its unit, a piece of
// furniture's icon is the fixture, and a licence shows its first product. A PNG of the same name in
// the sprite folder wins, so an artist can replace any of them.
namespace engine {
class SpriteCatalog;
}

namespace Game::Scripts {

class ItemDataList;

/// Declares the model icon of every catalogue picture that has no sprite file of its own.
void RegisterCatalogueIcons(engine::SpriteCatalog& sprites, const ItemDataList& catalogue);

}  // namespace Game::Scripts
