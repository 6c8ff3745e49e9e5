#pragma once
// A hired cashier's saved record, and the saved list of them ("CashierData").
#include <memory>
#include <string>
#include <vector>

#include "src/core/SharedRecord.h"

namespace Game::Scripts {

struct CashierData {
  /// The persona's cashierName; also the record's identity.
  std::string cashierName;
  /// Day-clock hours of work left.
  float timeLeft = 0;
  /// Id of the checkout worked.
  int checkoutTableId = 0;

  template <class V>
  void VisitFields(V& v) {
    v("cashierName", cashierName);
    v("timeLeft", timeLeft);
    v("checkoutTableId", checkoutTableId);
  }
};

struct CashierDataList {
  std::vector<std::shared_ptr<CashierData>> datas;

  template <class V>
  void VisitFields(V& v) {
    v("datas", datas);
  }
};

}  // namespace Game::Scripts
