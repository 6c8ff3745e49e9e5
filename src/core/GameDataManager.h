#pragma once
// Loads and saves the shelf list and the hired-cashier list, and runs the persistence part of a
// full save. Lives in the gameplay scene; the coordinator calls Init() first thing and Save() at
// every full save.
#include <memory>

#include "engine/scene/Component.h"
#include "src/core/CashierData.h"
#include "src/core/JsonText.h"
#include "src/core/ShelfData.h"
#include "src/core/Supplied.h"

namespace Game::Scripts {

class GameDataManager : public engine::Component {
 public:
  static constexpr const char* kShelfData = "ShelfData";
  static constexpr const char* kCashierData = "CashierData";

  /// The coordinator's data manager, or null.
  static GameDataManager* Current() { return Supplied<GameDataManager>::Get(); }

  /// The starting store's shelves (a ShelfDataList) and cashiers (a CashierDataList).
  JsonText defaultShelf;
  JsonText defaultCashier;

  ShelfDataList ShelfDatas;
  CashierDataList CashierDatas;

  /// Loads the cashiers and the shelves, reloads the player record and makes sure an end-of-day
  /// record exists in storage.
  void Init();
  /// "CashierData", or the default cashiers when it is absent or cannot be read.
  void LoadCashier();
  /// "ShelfData", or the default shelves when it is absent or cannot be read; installing the
  /// defaults sets "ShelfCount" to the highest default id (2 for the standard two shelves).
  void LoadShelf();
  /// The double-speed state, the pending delivery, the player record with its counters, the
  /// end-of-day record and the trash, the shelves and the cashiers, in that order.
  void Save();
  void SaveShelf();
  void SaveCashier();
  /// The stored record with data's cashierName if there is one; otherwise a copy of `data`,
  /// appended. Callers keep the returned record and change it in place.
  std::shared_ptr<CashierData> AddCashierData(const CashierData& data);
  /// Removes that record when present.
  void RemoveCashier(const CashierData* data);

  template <class V>
  void VisitFields(V& v) {
    v("defaultShelf", defaultShelf);
    v("defaultCashier", defaultCashier);
  }

 private:
  void SanitizeCashiers(const char* source);
};

}  // namespace Game::Scripts
