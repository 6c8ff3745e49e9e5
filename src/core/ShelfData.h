#pragma once
// A shelf's saved record, and the saved list of them ("ShelfData"). The three arrays have one
// element per display slot of the shelf, in the shelf's slot order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/core/CatalogueEnums.h"
#include "src/core/SharedRecord.h"

namespace Game::Scripts {

struct ShelfData {
  int id = 0;
  /// Product asset name per slot; "" for an empty slot.
  std::vector<std::string> itemName;
  /// Units per slot.
  std::vector<int> itemNumber;
  /// Label price per slot; 0 for an empty slot.
  std::vector<float> tagPrice;
  /// World position.
  engine::Vec3 position{0, 0, 0};
  /// World rotation in degrees.
  engine::Vec3 eulerAngles{0, 0, 0};
  /// Kind of the fixture.
  DISPLAY_POSITION place = DISPLAY_POSITION::Shelf;

  /// Makes a record read from storage safe to rebuild: arrays of one length, slots naming no
  /// catalogue product emptied, unit counts within what a slot can hold, prices within what the
  /// game lets a player set. Every repair is logged with `source`. True when nothing was wrong.
  bool Sanitize(const std::string& source);

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("itemName", itemName);
    v("itemNumber", itemNumber);
    v("tagPrice", tagPrice);
    v("position", position);
    v("eulerAngles", eulerAngles);
    v("place", place);
  }
};

struct ShelfDataList {
  /// Each shelf keeps its own record and fills it at every save.
  std::vector<std::shared_ptr<ShelfData>> list;

  template <class V>
  void VisitFields(V& v) {
    v("list", list);
  }
};

}  // namespace Game::Scripts
