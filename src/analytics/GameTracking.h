#pragma once
// The game's analytics events. So far only the progress reports the economy and the day loop
// make are here, and they only log and start their counters again; building and sending the
// events comes with the analytics work.

#include <string>

namespace Game::Scripts {

class GameTracking {
 public:
  /// Right after a level-up.
  static void LevelStart();
  /// A level-up, before the level rises: reports and zeroes the level counters.
  static void LevelEnd(int currentLevel);
  /// A new day has begun.
  static void DayStart();
  /// The day report closed, before the day count rises: reports and zeroes the day counters.
  static void DayEnd(int currentDay);
  /// The last unit left a box.
  static void PlaceAllItem();
  /// A box was picked up.
  static void TakeBox();
  /// A carried box was opened for the first time since it was picked up.
  static void OpenBox();
  /// An empty box was thrown: "trash", "in_supermarket" or "out_supermarket".
  static void ThrowBoxEmpty(const std::string& position);
  /// The computer opened by itself or from the add-cash or add-energy buttons: "computer",
  /// "cash" or "energy".
  static void ShopStart(const std::string& value);
  /// "shop_end" when the computer closes, "shop_fail" when an order lacked money; both carry the
  /// visit's location, purchase log and money spent.
  static void ShopEnd(const std::string& trackName, const std::string& pos);
  /// A shelf price was confirmed.
  static void SetPriceSuccess(const std::string& iName, float iProfit, int iSpend);
  /// The player stepped into a checkout.
  static void CheckoutStart();
  /// The player left the checkout: reports and zeroes the checkout-visit counters.
  static void CheckoutEnd();
  /// The welcome screen was closed on the very first run ("start_game").
  static void TrackFirstOpen();
  /// A tutorial step was left; `value` is its name in lower case.
  static void TutorialStepDone(const std::string& value);
  /// The language panel closed during the first tutorial step.
  static void SetLanguage();
  /// A purchase was granted: "IAP_success" with where it was asked for, its product, price and
  /// currency.
  static void IAPSuccessTracking(const std::string& position, const std::string& type, const std::string& productId,
                                 double price, const std::string& currency);
  /// A point of the onboarding funnel was reached (the saved drop-tracking counter).
  static void TrackDrop();
};

}  // namespace Game::Scripts
