#pragma once
// A catalogue item with its selling side: a sellable product, or a piece of furniture (which uses
// the same type with `type` = Furniture). The shelf price of a product is player state kept in
// the preference store under "tagPrice_<asset name>".
#include <string>

#include "src/core/InBoxPos.h"
#include "src/core/InShelfPos.h"
#include "src/core/ItemSOData.h"

namespace Game::Scripts {

class LicenseSOData;

class ProductSOData : public ItemSOData {
 public:
  static constexpr CatalogueKind kKind = CatalogueKind::Item;
  /// The price popup's upper bound is this many times the market price.
  static constexpr float kMaxMarkup = 1.35f;

  /// Reference shelf price of one unit.
  float marketPrice = 0;
  /// Energy that skips the delivery countdown while this item heads the queue.
  int energyCost = 0;
  /// Units in one package (one box).
  int packageSize = 1;
  /// The fixture kind the product must stand on (furniture: the kind it is).
  DISPLAY_POSITION display = DISPLAY_POSITION::Shelf;
  const LicenseSOData* licenseOfItem = nullptr;
  InShelfPos inShelfPos;
  InBoxPos inBoxPos;

  /// Unit cost: packagePrice / packageSize.
  float GetPrice() const;
  /// The shelf price of one unit; the unit cost while none is stored.
  float GetTagPrice() const;
  /// Stores the shelf price shared by every slot of this product. Non-finite prices are refused
  /// and prices above MaxTagPrice() lowered to it, both logged.
  void SetTagPrice(float price) const;
  /// Sold at or below cost.
  bool IsLowerPrice() const;

  /// "tagPrice_" followed by the asset name.
  const std::string& TagPriceKey() const;
  /// The highest shelf price the game lets a player set: kMaxMarkup x market price, and never
  /// below the unit cost.
  float MaxTagPrice() const;
  /// Most units one display slot can hold of this product on any fixture kind.
  int MaxUnitsInSlot() const;

  template <class V>
  void VisitFields(V& v) {
    ItemSOData::VisitFields(v);
    v("marketPrice", marketPrice);
    v("energyCost", energyCost);
    v("packageSize", packageSize);
    v("display", display);
    v("licenseOfItem", licenseOfItem);
    v("inShelfPos", inShelfPos);
    v("inBoxPos", inBoxPos);
  }

 private:
  mutable std::string tagPriceKey_;
};

}  // namespace Game::Scripts
