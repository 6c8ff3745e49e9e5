#pragma once
// What products and furniture share: how they are bought and delivered.
#include <string>

#include "src/core/CatalogueEntry.h"
#include "src/core/CatalogueEnums.h"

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
  std::string itemName;
  /// Subtitle under the name; may be empty.
  std::string itemBrand;
  /// Name of the card-box template the item is delivered in.
  std::string boxTemplate;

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
    v("boxTemplate", boxTemplate);
  }
};

}  // namespace Game::Scripts
