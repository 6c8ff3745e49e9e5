#pragma once
// A store section: an expansion of the sales floor, bought with money from a store level on.
#include "src/core/CatalogueEntry.h"

namespace Game::Scripts {

class SectionSOData : public CatalogueEntry {
 public:
  static constexpr CatalogueKind kKind = CatalogueKind::Section;

  float price = 0;
  int requiredLevel = 1;
  /// The level-up notice shows index + 1.
  int index = 0;

  template <class V>
  void VisitFields(V& v) {
    v("instanceID", instanceID);
    v("price", price);
    v("requiredLevel", requiredLevel);
    v("index", index);
  }
};

}  // namespace Game::Scripts
