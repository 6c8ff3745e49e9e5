#pragma once
// What products and furniture share: how they are bought and delivered.
#include <string>

#include "src/core/CatalogueEntry.h"
#include "src/core/CatalogueEnums.h"

namespace engine {
class Engine;
}

namespace Game::Scripts {

class ItemSOData : public CatalogueEntry {
 public:
  ItemType type = ItemType::Product;
  /// Template of one unit (a product) or of the piece (furniture, a `Shelf` when it displays).
  std::string itemTemplate;
  /// Price of one package, one delivered box.
  float packagePrice = 0;
  /// Seconds a delivery of this item takes.
  float deliveryTime = 0;
  /// Sprite name of the icon in lists, on price labels and in the box info.
  std::string itemIcon;
  /// The name as the records, saves and analytics know it (English).
  std::string itemName;
  /// Subtitle under the name; may be empty.
  std::string itemBrand;
  /// The localisation keys of the name and the subtitle the player reads; empty for none.
  std::string itemNameKey;
  std::string itemBrandKey;
  /// Name of the card-box template the item is delivered in.
  std::string boxTemplate;

  /// The name and subtitle in the player's language; the catalogue's own text when the tables
  /// lack the key.
  std::string ShownName(engine::Engine& engine) const;
  std::string ShownBrand(engine::Engine& engine) const;

  template <class V>
  void VisitFields(V& v) {
    v("instanceID", instanceID);
    v("type", type);
    v("itemTemplate", itemTemplate);
    v("packagePrice", packagePrice);
    v("deliveryTime", deliveryTime);
    v("itemIcon", itemIcon);
    v("itemName", itemName);
    v("itemBrand", itemBrand);
    v("itemNameKey", itemNameKey);
    v("itemBrandKey", itemBrandKey);
    v("boxTemplate", boxTemplate);
  }
};

}  // namespace Game::Scripts
