/*
 * Turns moments of play into analytics events whose parameters are read from PlayerDataPref or
 * passed in by the caller. Most events go through LogWithProperties, which refreshes the user
 * properties first; the first-open, tutorial-step and purchase events are logged directly. Level,
 * day and checkout counters gather elsewhere, and the matching end event sends them and then
 * resets them. The onboarding funnel is driven by one saved counter, which decides whether a point
 * is reported at all.
 */
#include "src/analytics/GameTracking.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "src/core/CommonHelper.h"
#include "src/core/CurrentEngine.h"
#include "src/core/PlayerDataPref.h"
#include "src/tern_library/services/FirebaseEvent.h"

namespace Game::Scripts {

namespace {

using Tern_Library::NET::FirebaseEvent;
using Parameter = FirebaseEvent::Parameter;

// Parameters go out as text; floats in the shortest form that reads back the same.
std::string Text(float value) {
  // The float overload keeps the fraction: 2.5 goes out as "2.5".
  return fmt::format("{}", value);
}
std::string Text(int value) {
  return std::to_string(value);
}

// The order must follow the funnel's numbering, because the name is picked by position:
// kDropSetPrice is 8 and finds index 7, "setprice"; kDropCustomer1 is 11 and finds index 10,
// "customer1". A point added in the middle shifts the ones after it, along with the constants in
// the header and any saved counter.
constexpr const char* kDropNames[] = {"welcome",   "objective", "look",      "move",     "pickbox",   "openbox",
                                      "place",     "setprice",  "openstore", "checkout", "customer1", "customer2",
                                      "customer3", "customer4", "customer5", "end"};

// Points 1 to 16 have names. Any other value goes out as its number, so a saved 0 is sent as "0"
// and 17 as "17".
std::string DropName(int value) {
  const int index = value - GameTracking::kDropWelcome;
  return index >= 0 && index < static_cast<int>(std::size(kDropNames)) ? kDropNames[index] : std::to_string(value);
}

// Shared by the level and day events; each caller puts its own id in front. The cast cuts the play
// time to whole seconds, so 59.9 is sent as "59".
std::vector<Parameter> CounterParameters(const CustomProperty& counters) {
  return {{"level_playtime", Text(static_cast<int>(counters.play_time))},
          {"cash_earn", Text(counters.cash_earn)},
          {"cash_spend", Text(counters.cash_spend)},
          {"energy_earn", Text(counters.energy_earn)},
          {"energy_spend", Text(counters.energy_spend)},
          {"customer_number", Text(counters.customer_number)}};
}

void LogWithProperties(const std::string& name, const std::vector<Parameter>& parameters = {}) {
  // Must come before the event, so that the event is logged with the current properties and not
  // those of the previous one.
  GameTracking::SetUserProperty();
  FirebaseEvent::LogEvent(name, parameters);
}

}  // namespace

void GameTracking::SetUserProperty() {
  const UserData& user = PlayerDataPref::userData();
  engine::Engine& e = CurrentEngine();
  FirebaseEvent::SetUserProperty("connection", e.device().internetReachable ? "Online" : "Offline");
  FirebaseEvent::SetUserProperty("type", user.USER_TYPE);
  FirebaseEvent::SetUserProperty("energy_amount", Text(user.energy));
  FirebaseEvent::SetUserProperty("cash_amount", Text(CommonHelper::RoundToNearest(user.money, 2)));
  FirebaseEvent::SetUserProperty("day_number", Text(PlayerDataPref::endDayData().passDay));
  FirebaseEvent::SetUserProperty("best_level", Text(user.storeLevel));
  // Until a counting function has been supplied the property is 0; calling an empty std::function
  // would throw.
  FirebaseEvent::SetUserProperty("box_number", Text(countNewBoxes ? countNewBoxes() : 0));
}

// Logged without refreshing the user properties. The price goes out as text in the purchase's own
// currency, unrounded.
void GameTracking::IAPSuccessTracking(const std::string& position, const std::string& type,
                                      const std::string& productId, double price, const std::string& currency,
                                      const std::string& location) {
  engine::LogDebug("IAP_success position={} type={} product={} price={} currency={} location={}", position, type,
                   productId, price, currency, location);
  FirebaseEvent::LogEvent("IAP_success", {{"position", position},
                                          {"type", type},
                                          {"package_id", productId},
                                          {"value", fmt::format("{}", price)},
                                          {"currency", currency},
                                          {"location", location}});
}

// Reads the level from the player's record, so it has to be called after the level has risen,
// whereas LevelEnd is given the level that was finished.
void GameTracking::LevelStart() {
  const int level = PlayerDataPref::userData().storeLevel;
  engine::LogDebug("level_start {}", level);
  LogWithProperties("level_start", {{"level_id", Text(level)}});
}

void GameTracking::LevelEnd(int currentLevel) {
  // A reference to the live counters, not a copy, so the Reset at the end clears the saved ones.
  // The parameters are built as text before that; resetting earlier would send zeros.
  auto& counters = PlayerDataPref::levelProperty();
  engine::LogDebug("level_end {} after {} s", currentLevel, static_cast<int>(counters.play_time));
  std::vector<Parameter> parameters = CounterParameters(counters);
  parameters.insert(parameters.begin(), {"level_id", Text(currentLevel)});
  LogWithProperties("level_end", parameters);
  counters.Reset();
}

void GameTracking::DayStart() {
  const int day = PlayerDataPref::endDayData().passDay;
  engine::LogDebug("day_start {}", day);
  LogWithProperties("day_start", {{"day_id", Text(day)}});
}

void GameTracking::DayEnd(int currentDay) {
  // A separate set from the level's counters: closing a day leaves the running level's totals
  // alone, and a level-up leaves the day's.
  auto& counters = PlayerDataPref::timeProperty();
  engine::LogDebug("day_end {} after {} s", currentDay, static_cast<int>(counters.play_time));
  std::vector<Parameter> parameters = CounterParameters(counters);
  parameters.insert(parameters.begin(), {"day_id", Text(currentDay)});
  LogWithProperties("day_end", parameters);
  counters.Reset();
}

void GameTracking::PlaceAllItem() {
  LogWithProperties("place_item_to_shelf");
}

void GameTracking::TakeBox() {
  LogWithProperties("take_box");
}

void GameTracking::OpenBox() {
  LogWithProperties("open_box");
}

void GameTracking::ThrowBoxEmpty(const std::string& position) {
  LogWithProperties("remove_box_empty", {{"location", position}});
}

void GameTracking::ShopStart(const std::string& value) {
  LogWithProperties("shop_start", {{"location", value}});
}

// The caller chooses the event's name through `trackName`. For the rounding, 38.4f widens to
// 38.400001525878906, times 100 rounds to 3840, and dividing gives 38.4.
void GameTracking::ShopEnd(const std::string& trackName, const std::string& pos, float spendCash,
                           const std::string& area) {
  // Rounded in double precision: a float widened afterwards would send 38.400001525878906.
  const double spent = std::round(static_cast<double>(spendCash) * 100.0) / 100.0;
  engine::LogDebug("{} {} spent {} on:\n{}", trackName, pos, spent, area);
  // The amount is passed as a double and not through Text, so it arrives as a number.
  LogWithProperties(trackName, {{"location", pos}, {"area_item_quantity_price", area}, {"cash_spend", spent}});
}

void GameTracking::SetPriceSuccess(const std::string& iName, float iProfit, int iSpend) {
  LogWithProperties("set_price_success",
                    {{"item_id", iName}, {"profit", Text(iProfit)}, {"energy_spend", Text(iSpend)}});
}

void GameTracking::CheckoutStart() {
  LogWithProperties("checkout_start");
}

// Sends one checkout visit's totals and then clears them, so the next visit starts from zero.
// Unlike the level and day events, the time is not cut to whole seconds here.
void GameTracking::CheckoutEnd() {
  auto& visit = PlayerDataPref::checkoutProperty();
  LogWithProperties("checkout_end", {{"customer_number", Text(visit.customer_number)},
                                     {"checkout_time", Text(visit.play_time)},
                                     {"cash_earned", Text(visit.cash_earn)}});
  visit.Reset();
}

// Also starts the first level and the first day, so their later end events have a start to pair
// with. "start_game" itself is sent before LevelStart refreshes the user properties.
void GameTracking::TrackFirstOpen() {
  engine::LogInfo("start_game");
  FirebaseEvent::LogEvent("start_game");
  LevelStart();
  DayStart();
}

void GameTracking::TutorialStepDone(const std::string& value) {
  engine::LogInfo("tutorial_step_done {}", value);
  FirebaseEvent::LogEvent("tutorial_step_done", {{"value", value}});
}

void GameTracking::SetLanguage() {
  // The saved language's name, in the order of the localisation's list.
  static constexpr const char* kNames[] = {"Iraq", "English", "Philip", "Germany", "India", "VietNam"};
  const int language = PlayerDataPref::Language();
  // The saved number is checked before it is used as an index: 1 gives "English", while -1 or 6
  // gives "NONE".
  const bool known = language >= 0 && language < static_cast<int>(std::size(kNames));
  const char* name = known ? kNames[language] : "NONE";
  engine::LogInfo("set_language {}", name);
  LogWithProperties("set_language", {{"language_code", name}});
}

// Reports the counter as it stands without moving it, so calling this directly sends the same
// point again.
void GameTracking::TrackDrop() {
  const int value = PlayerDataPref::DropTracking();
  engine::LogDebug("drop_tracking {}", value);
  LogWithProperties("drop_tracking", {{"value", DropName(value)}});
}

// With the counter at 8, reaching point 8 sends "setprice" and saves 9. Another call with 8, or an
// early one with 10, is then ignored; an early point is dropped, not kept for later, so the funnel
// waits at 9 until that point is reached. TrackDrop reads the same counter and must run before it
// is moved.
void GameTracking::ReachDropPoint(int point) {
  if (PlayerDataPref::DropTracking() != point) return;
  TrackDrop();
  PlayerDataPref::SetDropTracking(point + 1);
}

}  // namespace Game::Scripts
