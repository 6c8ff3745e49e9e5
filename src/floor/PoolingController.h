#pragma once
// The object pools of the game: product units, customers, card boxes, money and trash. Pools are
// keyed by template name; returned objects wait inactive under their parking point and are
// handed out again oldest first.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "engine/scene/Object.h"
#include "src/tern_library/common/PoolingObj.h"
#include "src/tern_library/common/SingletonMono.h"

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::GamePlay {

class Business;
class CardBox;
class Customer;
class MoneyObject;
class ProductItem;
class TrashItem;

class PoolingController : public Tern_Library::Common::SingletonMono<PoolingController> {
 public:
  engine::Ref<engine::SceneNode> waitingCustomer;
  engine::Ref<engine::SceneNode> waitingProduct;
  engine::Ref<engine::SceneNode> waitingBox;
  engine::Ref<engine::SceneNode> waitingMoney;
  engine::Ref<engine::SceneNode> waitingTrash;
  engine::Ref<engine::SceneNode> waitingBusiness;
  // Template names.
  std::vector<std::string> customerTemplates;
  std::vector<std::string> boxTemplates;
  std::vector<std::string> trashTemplates;
  std::vector<std::string> moneyTemplates;

  Tern_Library::Common::PoolingObj<Customer> customerPool;
  Tern_Library::Common::PoolingObj<CardBox> boxPool;
  Tern_Library::Common::PoolingObj<ProductItem> productPool;
  Tern_Library::Common::PoolingObj<MoneyObject> moneyPool;
  Tern_Library::Common::PoolingObj<TrashItem> trashPool;
  Tern_Library::Common::PoolingObj<Business> businessPool;

  /// A unit of `itemData` under `parent`; null (logged) when its unit template is missing.
  ProductItem* SpawnProduct(engine::SceneNode* parent, const ProductSOData* itemData);
  void RemoveProduct(ProductItem* item);
  Customer* SpawnCustomer(engine::SceneNode* parent, bool isInit);
  void RemoveCustomer(Customer* item);
  /// A box of the template `boxTemplate`, registered with the box registry; null when
  /// boxTemplates has no such template.
  CardBox* SpawnCardBox(const std::string& boxTemplate, const engine::Vec3& pos, const engine::Quat& rotation,
                        engine::SceneNode* parent);
  void RemoveCardBox(CardBox* item);
  /// The first box template whose BoxName is `boxName`.
  std::optional<std::string> FindBoxTemplate(const std::string& boxName);
  /// Money of a listed denomination; null for any other value.
  MoneyObject* SpawnMoneyObject(float value, const engine::Vec3& pos, const engine::Quat& rotation,
                                engine::SceneNode* parent);
  void RemoveMoneyObject(MoneyObject* item);
  /// Trash of kind `id`; null when no template has that id.
  TrashItem* SpawnTrash(int id, const engine::Vec3& pos, const engine::Quat& rotation, engine::SceneNode* parent);
  /// Trash of a random kind.
  TrashItem* SpawnTrash(const engine::Vec3& pos, const engine::Quat& rotation, engine::SceneNode* parent);
  void RemoveTrash(TrashItem* item);
  /// A cashier character of the template `businessTemplate`; null (logged) when there is none.
  Business* SpawnBusiness(const std::string& businessTemplate, const engine::Vec3& pos, const engine::Quat& rotation,
                          engine::SceneNode* parent);
  /// Parks the character, reset for its next use.
  void RemoveBusiness(Business* item);

  /// The pool key of a pooled object: its name without "(Clone)", trimmed.
  static std::string KeyOf(const std::string& name);
  /// The designer fields of the first `componentType` component on a template's root; null when
  /// the template or component is missing.
  static const engine::Json* TemplateFields(const std::string& templateName, std::string_view componentType);

  template <class V>
  void VisitFields(V& v) {
    SingletonMono::VisitFields(v);
    v("waitingCustomer", waitingCustomer);
    v("waitingProduct", waitingProduct);
    v("waitingBox", waitingBox);
    v("waitingMoney", waitingMoney);
    v("waitingTrash", waitingTrash);
    v("waitingBusiness", waitingBusiness);
    v("customerTemplates", customerTemplates);
    v("boxTemplates", boxTemplates);
    v("trashTemplates", trashTemplates);
    v("moneyTemplates", moneyTemplates);
  }

 private:
  TrashItem* TakeTrash(const std::string& key, const engine::Vec3& pos, const engine::Quat& rotation,
                       engine::SceneNode* parent);
  std::map<std::string, std::string> boxByName_;
  bool boxIndexed_ = false;
};

}  // namespace Game::Scripts::GamePlay
