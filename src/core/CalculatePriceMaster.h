#pragma once
// Energy prices of services.

namespace Game::Scripts {

class CalculatePriceMaster {
 public:
  /// Energy to clean the store of `boxCount` pieces of clutter (empty boxes and trash): half a
  /// point each, rounded up. No clutter, or a negative count, costs nothing.
  static int CalculateClearStorePrice(int boxCount);
};

}  // namespace Game::Scripts
