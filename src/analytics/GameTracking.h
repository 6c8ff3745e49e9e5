#pragma once
// The game's analytics events: each builds its parameters from the game state and hands the
// event to the library's analytics glue, most after refreshing the user properties so every
// event carries the player's current resources. Parameters are text, except "cash_spend" of
// the shop events.
#include <functional>
#include <string>

namespace Game::Scripts {

class GameTracking {
 public:
  /// The onboarding funnel's points, in the order they are reached.
  static constexpr int kDropWelcome = 1;
  static constexpr int kDropSetPrice = 8;
  static constexpr int kDropCustomer1 = 11;
  static constexpr int kDropCustomer5 = 15;

  /// Boxes in the world still marked new; the coordinator supplies it (the floor is above).
  static inline std::function<int()> countNewBoxes;

  /// Sets the user properties from the player's record.
  static void SetUserProperty();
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
  /// visit's location, purchase log (`area`) and money spent.
  static void ShopEnd(const std::string& trackName, const std::string& pos, float spendCash, const std::string& area);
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
  /// A purchase was granted: "IAP_success", once per purchase, with the out-of-resources
  /// suggestion that led to it (`position`), its product, price and currency, and the window it
  /// was bought in (`location`, as the purchase's click and failure events name it).
  static void IAPSuccessTracking(const std::string& position, const std::string& type, const std::string& productId,
                                 double price, const std::string& currency, const std::string& location);
  /// Reports the saved drop-tracking counter's point ("drop_tracking").
  static void TrackDrop();
  /// A funnel point was reached: reported, and the counter moved past it, only when the counter
  /// stands at it, so each point is sent once and in order.
  static void ReachDropPoint(int point);
};

}  // namespace Game::Scripts
