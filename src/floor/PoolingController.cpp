/*
 * Hands out and takes back pooled game objects, with the template name serving both as pool key
 * and as the template to build from. Spawn methods choose a template by name, by random pick or by
 * a field read from its JSON, then ask the matching pool for an object. Remove methods recover the
 * key from the node's name through KeyOf and park the object under its waiting node. A pooled node
 * must therefore keep its name while in use, or it is parked under a different key.
 */
#include "src/floor/PoolingController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "src/core/CommonHelper.h"
#include "src/core/CurrentEngine.h"
#include "src/core/ProductSOData.h"
#include "src/customers/Business.h"
#include "src/customers/Customer.h"
#include "src/customers/MoneyObject.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/ProductItem.h"
#include "src/floor/TrashItem.h"

namespace Game::Scripts::GamePlay {

namespace {

// The tolerance grows with the larger value: about 0.00002 at 20. The tiny floor lets two zeros
// compare equal, since a strict 0 < 0 would fail.
bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

// "Milk (Clone)" loses seven characters to become "Milk " and is then trimmed to "Milk". Only the
// first marker goes, and a name of nothing but blanks gives an empty key.
std::string PoolingController::KeyOf(const std::string& name) {
  std::string key = name;
  if (const size_t at = key.find("(Clone)"); at != std::string::npos) key.erase(at, 7);
  const size_t first = key.find_first_not_of(" \t");
  const size_t last = key.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
}

// Searches only the component list on the template's root. The first entry of the type ends the
// search, even when it has no fields and the result is null. The result points into the JSON that
// Template returned, so callers do not own it.
const engine::Json* PoolingController::TemplateFields(const std::string& templateName, std::string_view componentType) {
  const engine::Json* root = CurrentEngine().assets().Template(templateName);
  const engine::Json* components = root ? root->Find("components") : nullptr;
  if (!components || !components->isArray()) return nullptr;
  for (size_t i = 0; i < components->size(); ++i) {
    const engine::Json& c = (*components)[i];
    const engine::Json* type = c.Find("type");
    if (type && type->isString() && type->StringRef() == componentType) return c.Find("fields");
  }
  return nullptr;
}

ProductItem* PoolingController::SpawnProduct(engine::SceneNode* parent, const ProductSOData* itemData) {
  if (!itemData) return nullptr;
  const std::string& key = itemData->itemTemplate;
  // A waiting unit can be reused without the template, so the asset lookup runs only when the pool
  // has none parked under this key.
  if (!productPool.waitingCount(key) && !CurrentEngine().assets().Find("templates", key)) {
    engine::LogError("product {}: no unit template \"{}\"", itemData->name, key);
    return nullptr;
  }
  ProductItem* item = productPool.GetObject(key, key, parent);
  if (item) item->Init(itemData);
  return item;
}

void PoolingController::RemoveProduct(ProductItem* item) {
  if (!item) return;
  // Turned off before parking, so that the unit does not come back lit at its next use.
  if (auto* h = item->highlightControl.get()) h->SetHighLight(false);
  productPool.ReturnObject(KeyOf(item->node().name()), *item, waitingProduct.get());
}

Customer* PoolingController::SpawnCustomer(engine::SceneNode* parent, bool isInit) {
  const std::string* key = CommonHelper::RandomToList(customerTemplates);
  if (!key) return nullptr;
  Customer* c = customerPool.GetObject(*key, *key, parent);
  if (c && isInit) c->Init();
  return c;
}

void PoolingController::RemoveCustomer(Customer* item) {
  if (item) customerPool.ReturnObject(KeyOf(item->node().name()), *item, waitingCustomer.get());
}

std::optional<std::string> PoolingController::FindBoxTemplate(const std::string& boxName) {
  // The index from BoxName to template is built on the first call and kept, so later changes to
  // boxTemplates have no effect. Templates without a BoxName are logged and skipped.
  if (!boxIndexed_) {
    for (const std::string& t : boxTemplates) {
      const engine::Json* fields = TemplateFields(t, "CardBox");
      const engine::Json* name = fields ? fields->Find("BoxName") : nullptr;
      const std::string boxNameOf = name && name->isString() ? name->StringRef() : std::string();
      if (boxNameOf.empty()) {
        engine::LogError("box template \"{}\" has no CardBox with a BoxName", t);
        continue;
      }
      // emplace leaves an existing entry alone, so of two templates with the same BoxName the one
      // listed first wins.
      boxByName_.emplace(boxNameOf, t);
    }
    boxIndexed_ = true;
  }
  auto it = boxByName_.find(boxName);
  if (it == boxByName_.end()) return std::nullopt;
  return it->second;
}

// boxTemplate is matched against BoxName, not against the template's own name. The spawned box is
// also added to the BoxLoader registry when there is one.
CardBox* PoolingController::SpawnCardBox(const std::string& boxTemplate, const engine::Vec3& pos,
                                         const engine::Quat& rotation, engine::SceneNode* parent) {
  const auto templateName = FindBoxTemplate(boxTemplate);
  if (!templateName) return nullptr;
  CardBox* box = boxPool.GetObject(*templateName, *templateName, pos, rotation, parent);
  if (box)
    if (BoxLoader* boxes = BoxLoader::Current()) boxes->AddBox(box);
  return box;
}

void PoolingController::RemoveCardBox(CardBox* item) {
  if (!item) return;
  engine::SceneNode& n = item->node();
  boxPool.ReturnObject(KeyOf(n.name()), *item, waitingBox.get());
  // The box goes to the delivery spawn point if there is one, else to waitingBox, else to the
  // origin. The random offset of up to 0.5 per axis spreads the boxes out: a centre of 2 gives 1.5
  // to 2.5.
  engine::Vec3 at = waitingBox ? waitingBox->position() : engine::Vec3(0);
  if (auto* d = DeliveryManager::instance(); d && d->spawnPosition) at = d->spawnPosition->position();
  auto& rng = CurrentEngine().random();
  at += engine::Vec3(rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f));
  n.SetPosition(at);
  item->ResetBox();
}

MoneyObject* PoolingController::SpawnMoneyObject(float value, const engine::Vec3& pos, const engine::Quat& rotation,
                                                 engine::SceneNode* parent) {
  for (const std::string& t : moneyTemplates) {
    const engine::Json* fields = TemplateFields(t, "MoneyObject");
    const engine::Json* v = fields ? fields->Find("value") : nullptr;
    if (v && v->isNumber() && Approximately(static_cast<float>(v->AsNumber()), value))
      return moneyPool.GetObject(t, t, pos, rotation, parent);
  }
  engine::LogError("no money template of value {}", value);
  return nullptr;
}

void PoolingController::RemoveMoneyObject(MoneyObject* item) {
  if (!item) return;
  moneyPool.ReturnObject(KeyOf(item->node().name()), *item, waitingMoney.get());
  // Set after ReturnObject, so that the zero offset is measured from the waiting point the money
  // is now parked under.
  item->node().SetLocalPosition(engine::Vec3(0));
}

TrashItem* PoolingController::TakeTrash(const std::string& key, const engine::Vec3& pos, const engine::Quat& rotation,
                                        engine::SceneNode* parent) {
  // Trash lies flat with the controller's own pitch and roll and a random whole-degree yaw.
  engine::Vec3 euler = node().eulerAngles();
  euler.y = static_cast<float>(CurrentEngine().random().Range(0, 360));
  (void)rotation;
  return trashPool.GetObject(key, key, pos, engine::QuatFromEuler(euler), parent);
}

TrashItem* PoolingController::SpawnTrash(int id, const engine::Vec3& pos, const engine::Quat& rotation,
                                         engine::SceneNode* parent) {
  for (const std::string& t : trashTemplates) {
    const engine::Json* fields = TemplateFields(t, "TrashItem");
    const engine::Json* v = fields ? fields->Find("id") : nullptr;
    if (v && v->isNumber() && v->AsInt() == id) return TakeTrash(t, pos, rotation, parent);
  }
  return nullptr;
}

TrashItem* PoolingController::SpawnTrash(const engine::Vec3& pos, const engine::Quat& rotation,
                                         engine::SceneNode* parent) {
  const std::string* key = CommonHelper::RandomToList(trashTemplates);
  if (!key) return nullptr;
  engine::LogDebug("spawn trash");
  return TakeTrash(*key, pos, rotation, parent);
}

void PoolingController::RemoveTrash(TrashItem* item) {
  if (!item) return;
  trashPool.ReturnObject(KeyOf(item->node().name()), *item, waitingTrash.get());
  item->node().SetLocalPosition(engine::Vec3(0));
}

Business* PoolingController::SpawnBusiness(const std::string& businessTemplate, const engine::Vec3& pos,
                                           const engine::Quat& rotation, engine::SceneNode* parent) {
  if (!businessPool.waitingCount(businessTemplate) && !CurrentEngine().assets().Find("templates", businessTemplate)) {
    engine::LogError("no cashier template \"{}\"", businessTemplate);
    return nullptr;
  }
  return businessPool.GetObject(businessTemplate, businessTemplate, pos, rotation, parent);
}

void PoolingController::RemoveBusiness(Business* item) {
  if (!item) return;
  // Runs before the character enters the pool, so what waits there is already reset; SpawnBusiness
  // does no setup of its own.
  item->ResetForPool();
  businessPool.ReturnObject(KeyOf(item->node().name()), *item, waitingBusiness.get());
  item->node().SetLocalPosition(engine::Vec3(0));
}

}  // namespace Game::Scripts::GamePlay
