#include "src/core/ProductSOData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "src/core/CurrentEngine.h"

namespace Game::Scripts {

float ProductSOData::GetPrice() const {
  return packageSize > 0 ? packagePrice / static_cast<float>(packageSize) : packagePrice;
}

const std::string& ProductSOData::TagPriceKey() const {
  if (tagPriceKey_.empty()) tagPriceKey_ = "tagPrice_" + name;
  return tagPriceKey_;
}

float ProductSOData::MaxTagPrice() const {
  return std::max(marketPrice * kMaxMarkup, GetPrice());
}

float ProductSOData::GetTagPrice() const {
  const float cost = GetPrice();
  const float stored = CurrentEngine().prefs().GetFloat(TagPriceKey(), cost);
  // A tampered or broken entry must not let a sale earn more than the game allows. Negative
  // prices stay visible: the shelf resets them to the unit cost when it is restocked.
  if (!std::isfinite(stored)) return cost;
  return std::min(stored, MaxTagPrice());
}

void ProductSOData::SetTagPrice(float price) const {
  if (!std::isfinite(price)) {
    engine::LogError("refused a shelf price that is not a number for \"{}\"", name);
    return;
  }
  if (price > MaxTagPrice()) {
    engine::LogError("shelf price {} of \"{}\" is above its maximum {}; lowered", price, name, MaxTagPrice());
    price = MaxTagPrice();
  }
  CurrentEngine().prefs().SetFloat(TagPriceKey(), price);
}

bool ProductSOData::IsLowerPrice() const {
  return GetTagPrice() <= GetPrice();
}

int ProductSOData::MaxUnitsInSlot() const {
  const int64_t perLayer = std::max(inShelfPos.maxDisplay, 2);
  const int64_t units = perLayer * std::max(inShelfPos.stack, 1);
  return static_cast<int>(std::min<int64_t>(units, std::numeric_limits<int>::max()));
}

}  // namespace Game::Scripts
