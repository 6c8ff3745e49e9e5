/*
 * Fills and empties one display slot as a last-in, first-out pile of units. The first unit put
 * into an empty slot fixes the product and the layout; later units must match that product by name
 * and take the position computed from their index. A sale and a removal by hand both take the last
 * unit, so the others keep their places. Adding and taking first drop destroyed units, because the
 * list size serves as the next index. A price confirmed elsewhere arrives through a shared
 * listener list and goes to both label and product.
 */
#include "src/floor/DisplayPack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "src/core/HudNotices.h"
#include "src/core/ProductSOData.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/HighlightManager.h"
#include "src/floor/ProductItem.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay {

namespace {

// Chooses the message by the product's own kind, not the slot's; a kind without a case here gets
// the shelf message.
const char* WrongKindMessage(DISPLAY_POSITION display) {
  switch (display) {
    case DISPLAY_POSITION::Fridge:
      return "_useFridgeForIt";
    case DISPLAY_POSITION::Rack:
      return "_useRackForIt";
    case DISPLAY_POSITION::Freezer:
      return "_useFreezerForIt";
    default:
      return "_useShelfForIt";
  }
}

void Refuse(const char* key) {
  if (auto* hud = HudNotices::Current()) hud->ShowMessage(key, HudNotices::Tone::Bad);
}

// Kinds of parent shelf whose layers take the product's maxDisplay; on other kinds a layer holds
// two units.
bool FullLayerFixture(DISPLAY_POSITION p) {
  return p == DISPLAY_POSITION::Shelf || p == DISPLAY_POSITION::FridgeA || p == DISPLAY_POSITION::FridgeB ||
         p == DISPLAY_POSITION::Freezer;
}

}  // namespace

// Overwrites the whole layout, so it may run only while the slot is empty: units already placed
// would no longer match SlotPosition.
void DisplayPack::SetupFor(const ProductSOData& product) {
  const InShelfPos& s = product.inShelfPos;
  // A layer or row of zero would divide by zero below; one unit per layer is the least layout.
  MAX_ITEM = std::max(1, FullLayerFixture(parentPlace) ? s.maxDisplay : 2);
  startX = s.normalStartX;
  // Door shelves of a FridgeB are narrower: their slots take the custom row length.
  const bool narrow = place == DISPLAY_POSITION::FridgeB || parentPlace == DISPLAY_POSITION::FridgeB;
  itemInRow = std::max(1, narrow && s.customItemInRow > 0 ? s.customItemInRow : s.normalItemInRow);
  stack = std::max(1, s.stack);
  itemData = &product;
  float price = product.GetTagPrice();
  // A negative tag price means none has been set. The base price is then stored in the product as
  // well, so the next slot set up with it starts from the same figure.
  if (price < 0) {
    price = product.GetPrice();
    product.SetTagPrice(price);
  }
  if (auto* label = displayPrice.get()) label->Init(product.itemIcon, price);
  ShowLabel(true);
}

// Fills columns first, then rows, then layers. With MAX_ITEM 10 and itemInRow 5, index 17 gives
// layer 1 and remainder 7, hence column 2 of row 1. Needs itemData, so SetupFor must have run.
engine::Vec3 DisplayPack::SlotPosition(int n) const {
  const InShelfPos& s = itemData->inShelfPos;
  const int layer = n / MAX_ITEM;
  const int k = n % MAX_ITEM;
  const int c = k % itemInRow;
  const int r = k / itemInRow;
  return {startX + s.spaceX * static_cast<float>(c), s.height * static_cast<float>(layer),
          s.startZ + s.spacingZ * static_cast<float>(r)};
}

int DisplayPack::Capacity() const {
  return MAX_ITEM * stack;
}

bool DisplayPack::AddProductItem(ProductItem* aItem, bool playTween, const std::function<void()>& callback) {
  if (!aItem || !aItem->itemData) return false;
  Prune();
  const ProductSOData& product = *aItem->itemData;
  const int n = static_cast<int>(listItems.size());
  if (product.display != place) {
    Refuse(WrongKindMessage(product.display));
    return false;
  }
  // Also makes itemData this product, so the name check below holds for a first unit even if the
  // slot held something else before.
  if (n == 0) SetupFor(product);
  // Tested before the product's name, so a full slot reports that it is full even to a unit of
  // another product.
  if (n / MAX_ITEM >= stack) {
    if (callback) callback();
    Refuse("_displayFull");
    return false;
  }
  if (product.name != itemData->name) {
    Refuse("_typeProduct");
    return false;
  }
  engine::SceneNode& unit = aItem->node();
  engine::SceneNode* parent = productParent ? productParent.get() : &node();
  unit.SetParent(parent, true);
  const engine::Vec3 target = SlotPosition(n);
  if (playTween) {
    using Tern_Library::Common::TweenHelper;
    TweenHelper::TweenScaleTime(unit, 1.0f, 0.2f);
    TweenHelper::TweenJumpTime(unit, target, 0.2f, 1, 0.4f, true);
    TweenHelper::TweenRotate(unit, engine::Vec3(0), 0.3f, engine::RotateMode::Fast, true);
  } else {
    unit.SetLocalScale(engine::Vec3(1));
    unit.SetLocalPosition(target);
    unit.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  listItems.emplace_back(aItem);
  if (auto* label = displayPrice.get()) label->SetQuantity(n + 1);
  // With 10 units per layer and 2 layers this holds when the unit at index 19 goes in, so the
  // callback runs on the filling unit and again on each one refused as full.
  if (n + 1 == MAX_ITEM * std::max(1, product.inShelfPos.stack)) {
    if (callback) callback();
    if (auto* tutorial = TutorialManager::instance()) tutorial->ShowThrowBoxTut();
  }
  return true;
}

// The unit leaves the list but is neither destroyed nor detached from its parent node here; the
// caller takes it over.
ProductItem* DisplayPack::BuyAProduct() {
  Prune();
  if (listItems.empty()) return nullptr;
  ProductItem* item = listItems.back().get();
  listItems.pop_back();
  if (auto* label = displayPrice.get()) {
    // The customer pays what the label shows at this moment, so a later price change does not
    // touch a unit already taken.
    item->SetPrice(label->tagPrice);
    label->SetQuantity(static_cast<int>(listItems.size()));
  }
  if (listItems.empty()) ShowLabel(false);
  return item;
}

ProductItem* DisplayPack::RemoveLastItem() {
  Prune();
  if (listItems.empty()) return nullptr;
  ProductItem* item = listItems.back().get();
  listItems.pop_back();
  if (auto* label = displayPrice.get()) label->SetQuantity(static_cast<int>(listItems.size()));
  if (listItems.empty()) ShowLabel(false);
  if (auto* h = item->highlightControl.get()) h->SetHighLight(false);
  return item;
}

// Writes the label and the product together; the product's copy is what SetupFor reads when a slot
// is next filled.
void DisplayPack::SetTagPrice(float price) {
  if (!std::isfinite(price)) {
    engine::LogError("slot {}: price {} is not a number; kept the label", node().path(), price);
    return;
  }
  if (auto* label = displayPrice.get()) label->SetTagPrice(price);
  if (itemData) itemData->SetTagPrice(price);
}

void DisplayPack::OnChangeTagPrice(const ProductSOData* aItem, float aPrice) {
  if (itemData && aItem && itemData->name == aItem->name) SetTagPrice(aPrice);
}

// Runs for each broadcast: a different target, null or a slot with units hides the marker.
void DisplayPack::ShowCube(DisplayPack* displayPack) {
  if (auto* c = cube.get()) c->SetActive(displayPack == this && listItems.empty());
}

void DisplayPack::ShowLabel(bool show) {
  if (auto* label = displayPrice.get()) label->node().SetActive(show);
}

void DisplayPack::Prune() {
  std::erase_if(listItems, [](const engine::Ref<ProductItem>& r) { return !r; });
}

void DisplayPack::Start() {
  if (listItems.empty()) ShowLabel(false);
  // Keeps a repeated Start from adding a second listener. The flag stays false when no list is
  // supplied, and OnDestroy then has nothing to remove.
  if (subscribed_) return;
  if (TagPriceChanges* changes = Supplied<TagPriceChanges>::Get()) {
    priceListener_ =
        changes->AddListener([self = engine::Ref<DisplayPack>(this)](const ProductSOData* item, float price) {
          if (auto* p = self.get()) p->OnChangeTagPrice(item, price);
        });
    subscribed_ = true;
  }
}

// The marker listener lasts only while enabled, whereas the price listener stays until
// destruction, so a disabled slot still follows price changes.
void DisplayPack::OnEnable() {
  cubeListener_ = MainUI::HighlightManager::DisplayCubeListener().AddListener([this](DisplayPack* p) { ShowCube(p); });
}

void DisplayPack::OnDisable() {
  MainUI::HighlightManager::DisplayCubeListener().RemoveListener(cubeListener_);
  cubeListener_ = 0;
}

void DisplayPack::OnDestroy() {
  if (subscribed_)
    if (TagPriceChanges* changes = Supplied<TagPriceChanges>::Get()) changes->RemoveListener(priceListener_);
}

}  // namespace Game::Scripts::GamePlay
