/*
 * Prices store cleaning in whole energy points using integer arithmetic.
 */
#include "src/core/CalculatePriceMaster.h"

#include <cstdint>

namespace Game::Scripts {

int CalculatePriceMaster::CalculateClearStorePrice(int boxCount) {
  if (boxCount <= 0) return 0;
  // Widening first keeps the +1 from overflowing at INT_MAX; 5 pieces give 6 / 2 = 3.
  return static_cast<int>((static_cast<int64_t>(boxCount) + 1) / 2);
}

}  // namespace Game::Scripts
