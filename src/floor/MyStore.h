#pragma once
// The store building: rebuilds the saved shelves and trash, opens the bought sections and keeps
// the registries of shelves, shopping spots, checkouts, customers inside and trash.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/ShelfData.h"

namespace engine {
class Collider;
}

namespace Game::Scripts::GamePlay {

class Checkout;
class Customer;
class Shelf;
class ShopInteractionPoint;
class StoreStatus;
class TrashItem;

class MyStore : public engine::Component {
 public:
  /// Customers may enter while the hour is strictly between 0 and this.
  static constexpr float kLastEntryHour = 23;
  /// Trash is dropped only above this store level.
  static constexpr int kTrashFromLevel = 2;

  /// The store of the running gameplay scene, or null.
  static MyStore* Current();

  std::vector<engine::Ref<Customer>> currentCustomers;
  std::vector<engine::Ref<Checkout>> checkoutTables;
  int maxCustomer = 8;
  engine::Ref<StoreStatus> status;
  std::vector<engine::Ref<ShopInteractionPoint>> shopPoints;
  /// Shelf template names, one per fixture kind.
  std::vector<std::string> shelfTemplates;
  /// Blockers of the sections not yet opened, from the second section on.
  std::vector<engine::Ref<engine::SceneNode>> licenseStore;
  std::vector<engine::Ref<Shelf>> listShelf;
  std::vector<engine::Ref<TrashItem>> trashes;
  engine::Ref<engine::SceneNode> faceTarget;
  /// The player is inside the store.
  static inline bool inMarket = false;
  /// Volume of the building.
  engine::Ref<engine::Collider> storeMesh;

  void Init(const std::vector<std::shared_ptr<ShelfData>>& aDatas);
  void ExpandStore();
  bool CanCustomerEnter() const;
  void AddCustomer(Customer* aCus);
  void RemoveCustomer(Customer* aCus);
  void Save();
  /// At least one checkout is idle.
  bool CheckAnyCheckoutActive() const;
  Checkout* GetCheckoutTableById(int id) const;
  void SpawnTrash(const engine::Vec3& pos);
  void RemoveTrash(TrashItem* item);
  void ClearTrash();
  /// The shelf template of a fixture kind, if any.
  const std::string* ShelfTemplateFor(DISPLAY_POSITION place);
  /// Shelves still standing.
  std::vector<Shelf*> Shelves();

  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("checkoutTables", checkoutTables);
    v("maxCustomer", maxCustomer);
    v("status", status);
    v("shelfTemplates", shelfTemplates);
    v("licenseStore", licenseStore);
    v("faceTarget", faceTarget);
    v("storeMesh", storeMesh);
  }

 private:
  std::vector<std::pair<DISPLAY_POSITION, std::string>> templatePlaces_;
  bool templatesIndexed_ = false;
};

}  // namespace Game::Scripts::GamePlay
