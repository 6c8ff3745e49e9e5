#pragma once
// A piece of store furniture that displays products: shelf, fridge, rack or freezer. It rebuilds
// its slots from its saved record and writes them back at every save.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CatalogueEnums.h"
#include "src/core/ShelfData.h"

namespace Game::Scripts::GamePlay {

class DisplayPack;
class HighlightControl;
class PlacingMode;
class ShopInteractionPoint;

class Shelf : public engine::Component {
 public:
  int id = 0;
  DISPLAY_POSITION place = DISPLAY_POSITION::Shelf;
  /// The slots, in the order of the saved arrays.
  std::vector<engine::Ref<DisplayPack>> packs;
  std::vector<engine::Ref<ShopInteractionPoint>> shopInteractionPoints;
  engine::Ref<HighlightControl> highlightControl;
  /// The footprint check, shown only while carried.
  engine::Ref<PlacingMode> placingMode;
  /// The normal look; hidden while carried.
  engine::Ref<engine::SceneNode> displayView;
  float pickUpPos = -0.057f;
  float sellPrice = 0;
  bool isPickup = false;
  engine::Vec3 lastPosition{0, 0, 0};
  /// Degrees; also the rotation held while carried.
  engine::Vec3 lastRotation{0, 0, 0};
  std::shared_ptr<ShelfData> currentData;

  /// Rebuilds from `data`, or (null) starts a new record for a shelf just bought.
  void Init(const std::shared_ptr<ShelfData>& data);
  void Save();
  void PickUp();
  void Rotate(float rotate);
  void CancelPickup();
  /// Puts the shelf down where it is carried when the footprint check allows it, else back
  /// where it was lifted; returns whether it stands at the new spot.
  bool Place();
  /// Outline colour by whether the current spot is free.
  void SetPickUp(bool canPickup);
  /// Units on every slot.
  int UnitCount() const;

  void LateUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("place", place);
    v("packs", packs);
    v("shopInteractionPoints", shopInteractionPoints);
    v("highlightControl", highlightControl);
    v("placingMode", placingMode);
    v("displayView", displayView);
    v("pickUpPos", pickUpPos);
    v("sellPrice", sellPrice);
  }

 private:
  void Load(const ShelfData& data);
  void BackToStore();
};

}  // namespace Game::Scripts::GamePlay
