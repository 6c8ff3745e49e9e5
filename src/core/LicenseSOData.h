#pragma once
// A product licence: a group of products that unlock for ordering together.
#include <string>
#include <vector>

#include "src/core/CatalogueEntry.h"
#include "src/core/ProductSOData.h"

namespace Game::Scripts {

class LicenseSOData : public CatalogueEntry {
 public:
  static constexpr CatalogueKind kKind = CatalogueKind::License;

  /// Sprite name of the licence icon.
  std::string licenseImage;
  std::vector<const ProductSOData*> items;
  float price = 0;
  int requiredLevel = 1;
  /// Number shown in the licence's name and in the level-up notice.
  int index = 0;

  template <class V>
  void VisitFields(V& v) {
    v("instanceID", instanceID);
    v("licenseImage", licenseImage);
    v("items", items);
    v("price", price);
    v("requiredLevel", requiredLevel);
    v("index", index);
  }
};

}  // namespace Game::Scripts
