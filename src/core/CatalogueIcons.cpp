/*
 * Goes through products, furniture and licences in that order and registers a model picture for
 * icon names the sprite catalogue cannot find yet.
 */
#include "src/core/CatalogueIcons.h"

#include "engine/ui/SpriteCatalog.h"
#include "src/core/ItemDataList.h"

namespace Game::Scripts {

namespace {
void Declare(engine::SpriteCatalog& sprites, const std::string& icon, const std::string& templateName) {
  // The Find test is what lets an existing sprite win over the model.
  if (icon.empty() || templateName.empty() || sprites.Find(icon)) return;
  sprites.SetModelIcon(icon, templateName);
}
}  // namespace

void RegisterCatalogueIcons(engine::SpriteCatalog& sprites, const ItemDataList& catalogue) {
  for (const ProductSOData* p : catalogue.listItems)
    if (p) Declare(sprites, p->itemIcon, p->itemTemplate);
  for (const ProductSOData* f : catalogue.listFurniture)
    if (f) Declare(sprites, f->itemIcon, f->itemTemplate);
  // A licence whose item list is empty or starts with null gets no icon.
  for (const LicenseSOData* l : catalogue.listLicense)
    if (l && !l->items.empty() && l->items.front()) Declare(sprites, l->licenseImage, l->items.front()->itemTemplate);
}

}  // namespace Game::Scripts
