#pragma once
// How units of a product stand in a display slot: columns across the slot, rows into it, layers
// stacked upwards. Positions are local to the slot's product parent, in metres. The shipped
// layouts fit the slot every fixture template offers: x from -0.45 to 0.45, z from -0.2 to 0.3,
// 0.40 m of headroom on shelves and fridges, 0.45 m on racks and freezers.

namespace Game::Scripts {

struct InShelfPos {
  int normalItemInRow = 5;
  /// Units per row in a FridgeB slot (narrower door shelves).
  int customItemInRow = 0;
  float normalStartX = -0.35f;
  float startZ = -0.1f;
  float spaceX = 0.16f;
  float spacingZ = 0.15f;
  /// Units in one layer on a Shelf, FridgeA, FridgeB or Freezer fixture; other fixtures take 2.
  int maxDisplay = 0;
  int stack = 1;
  float height = 0;

  template <class V>
  void VisitFields(V& v) {
    v("normalItemInRow", normalItemInRow);
    v("customItemInRow", customItemInRow);
    v("normalStartX", normalStartX);
    v("startZ", startZ);
    v("spaceX", spaceX);
    v("spacingZ", spacingZ);
    v("maxDisplay", maxDisplay);
    v("stack", stack);
    v("height", height);
  }
};

}  // namespace Game::Scripts
