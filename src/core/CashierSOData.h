#pragma once
// A hireable cashier persona. Its name is also the key of the cashier's saved record.
#include <string>

#include "src/core/CatalogueEntry.h"

namespace Game::Scripts {

class CashierSOData : public CatalogueEntry {
 public:
  static constexpr CatalogueKind kKind = CatalogueKind::Cashier;

  /// Sprite name of the portrait.
  std::string avatar;
  std::string cashierName;

  template <class V>
  void VisitFields(V& v) {
    v("instanceID", instanceID);
    v("avatar", avatar);
    v("cashierName", cashierName);
  }
};

}  // namespace Game::Scripts
