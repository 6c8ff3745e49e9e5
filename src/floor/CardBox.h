#pragma once
// A cardboard box: units of one product packed in rows and layers, or one piece of furniture
// unpacked by opening it. Reward boxes expire after a countdown unless claimed.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CardBoxData.h"
#include "src/core/CatalogueEnums.h"

namespace engine {
class AnimationPlayer;
class Collider;
class Rigidbody;
}  // namespace engine

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::GamePlay {

class BoxReward;
class ProductItem;

class CardBox : public engine::Component {
 public:
  /// Name of the box template; a saved box finds its template by it.
  std::string BoxName;
  ItemType itemType = ItemType::Product;
  engine::Ref<engine::SceneNode> productContainer;
  std::vector<engine::Ref<ProductItem>> listItems;
  /// Template units to metres.
  float range = 0.028f;
  /// Box dimensions in template units.
  engine::Vec3 size{8, 8, 8};
  engine::Ref<engine::AnimationPlayer> _anim;
  bool isOpen = false;
  bool isPicked = false;
  bool isReward = false;
  bool isNewBox = false;
  /// Seconds left on a reward box.
  float rewardTime = 0;
  engine::Ref<BoxReward> boxReward;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> col;
  /// The panels on the box's sides, printed with the packed product's label.
  engine::Ref<engine::MeshRenderer> sideLabel;

  /// The content; null for an empty box.
  const ProductSOData* ItemData() const { return _itemData; }

  /// A fresh box of `aItemData` (null: empty).
  void Init(const ProductSOData* aItemData, bool aIsReward, float aRewardTime);
  /// A box restored from its saved record.
  void Init(const ProductSOData* aItemData, const CardBoxData& data);
  engine::Vec3 GetSize() const { return size * range; }
  void Open();
  void Close();
  void PlayOpenAnimation();
  void PlayCloseAnimation();
  /// Local position of the `number`-th unit (from 1) of `currentItem`'s product.
  engine::Vec3 GetPosItem(int number, const ProductItem* currentItem) const;
  /// Local position of unit `index` (from 0) of `product`.
  static engine::Vec3 PackPosition(const ProductSOData& product, int index);
  void AddItem(ProductItem* currentItem);
  void RemoveItem(ProductItem* productItem);
  void ActiveItem(bool status);
  void ShowRewardBox();
  void ChangeToNormalBox();
  /// Back to the pool at once.
  void RemoveBox();
  /// Flies into `target` (the bin) and then goes back to the pool.
  void RemoveBox(engine::SceneNode& target);
  /// Run by the pool on every returned box.
  void ResetBox();
  CardBoxData ToData() const;
  int UnitCount() const;
  /// In the player's hands (from the start of the pick-up, unlike `isPicked`).
  bool InPlayersHands() const;

  void Awake() override;
  void LateUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("BoxName", BoxName);
    v("productContainer", productContainer);
    v("range", range);
    v("size", size);
    v("_anim", _anim);
    v("boxReward", boxReward);
    v("rb", rb);
    v("col", col);
    v("sideLabel", sideLabel);
  }

 private:
  void GenerateItems(int number);
  void Detach();
  engine::Routine Unpack();
  void UpdateSideLabel();
  const ProductSOData* _itemData = nullptr;
  /// The product the side panels were last printed with.
  const ProductSOData* labelShows_ = nullptr;
};

}  // namespace Game::Scripts::GamePlay
