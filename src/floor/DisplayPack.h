#pragma once
// One display slot of a shelf: units of one product laid out in columns, rows and layers, with
// its price label.
#include <functional>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CatalogueEnums.h"
#include "src/core/Supplied.h"

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::GamePlay {

class DisplayPriceControl;
class ProductItem;
class Shelf;

/// A shelf price was confirmed for a product: every slot of it follows. The coordinator supplies
/// the list (its "_OnChangeTagPrice") that the price popup invokes.
using TagPriceChanges = engine::ListenerList<const ProductSOData*, float>;

class DisplayPack : public engine::Component {
 public:
  /// Units per layer; set from the first unit placed in an empty slot.
  int MAX_ITEM = 10;
  engine::Ref<DisplayPriceControl> displayPrice;
  /// The kind of product the slot accepts.
  DISPLAY_POSITION place = DISPLAY_POSITION::Shelf;
  /// The kind of the shelf the slot belongs to; decides the layer size.
  DISPLAY_POSITION parentPlace = DISPLAY_POSITION::Shelf;
  engine::Ref<engine::SceneNode> productParent;
  float startX = -0.35f;
  std::vector<engine::Ref<ProductItem>> listItems;
  int itemInRow = 5;
  /// The product held; kept after the slot empties.
  const ProductSOData* itemData = nullptr;
  int stack = 1;
  engine::Ref<Shelf> mainShelf;
  /// Marker shown while the player aims at this slot while it is empty.
  engine::Ref<engine::SceneNode> cube;

  /// Places one unit; refusals show their message and leave slot and unit unchanged. `callback`
  /// runs when the slot is or becomes full.
  bool AddProductItem(ProductItem* aItem, bool playTween, const std::function<void()>& callback);
  /// For a customer: the last unit, priced at the label; null for an empty slot.
  ProductItem* BuyAProduct();
  bool HaveProduct() const { return !listItems.empty(); }
  /// For the player taking a unit back: the last unit. Only on a slot with units.
  ProductItem* RemoveLastItem();
  void SetTagPrice(float price);
  void OnChangeTagPrice(const ProductSOData* aItem, float aPrice);
  void ShowCube(DisplayPack* displayPack);
  /// Local position of the unit at index `n` under the current layout.
  engine::Vec3 SlotPosition(int n) const;
  /// Units the slot holds when full under its current layout.
  int Capacity() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("displayPrice", displayPrice);
    v("place", place);
    v("parentPlace", parentPlace);
    v("productParent", productParent);
    v("mainShelf", mainShelf);
    v("cube", cube);
  }

 private:
  void SetupFor(const ProductSOData& product);
  void ShowLabel(bool show);
  /// Drops units that were destroyed behind the slot's back.
  void Prune();
  int cubeListener_ = 0;
  int priceListener_ = 0;
  bool subscribed_ = false;
};

}  // namespace Game::Scripts::GamePlay
