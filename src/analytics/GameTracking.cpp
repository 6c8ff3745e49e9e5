#include "src/analytics/GameTracking.h"

#include <iterator>

#include "engine/core/Log.h"
#include "src/computer/UIStoreController.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"

namespace Game::Scripts {

void GameTracking::IAPSuccessTracking(const std::string& position, const std::string& type,
                                      const std::string& productId, double price, const std::string& currency) {
  engine::LogDebug("IAP_success position={} type={} product={} price={} currency={}", position, type, productId, price,
                   currency);
}

void GameTracking::LevelStart() {
  engine::LogDebug("level_start {}", PlayerDataPref::userData().storeLevel);
}

void GameTracking::LevelEnd(int currentLevel) {
  auto& counters = PlayerDataPref::levelProperty();
  engine::LogDebug("level_end {} after {} s", currentLevel, static_cast<int>(counters.play_time));
  counters.Reset();
}

void GameTracking::DayStart() {
  engine::LogDebug("day_start {}", PlayerDataPref::endDayData().passDay);
}

void GameTracking::DayEnd(int currentDay) {
  auto& counters = PlayerDataPref::timeProperty();
  engine::LogDebug("day_end {} after {} s", currentDay, static_cast<int>(counters.play_time));
  counters.Reset();
}

void GameTracking::PlaceAllItem() {
  engine::LogDebug("place_all_item");
}

void GameTracking::TakeBox() {
  engine::LogDebug("take_box");
}

void GameTracking::OpenBox() {
  engine::LogDebug("open_box");
}

void GameTracking::ThrowBoxEmpty(const std::string& position) {
  engine::LogDebug("throw_box_empty {}", position);
}

void GameTracking::ShopStart(const std::string& value) {
  engine::LogDebug("shop_start {}", value);
}

void GameTracking::ShopEnd(const std::string& trackName, const std::string& pos) {
  engine::LogDebug("{} {} spent {} on:\n{}", trackName, pos,
                   CommonHelper::RoundToNearest(UIComputer::UIStoreController::spendCash, 2),
                   UIComputer::UIStoreController::area);
}

void GameTracking::SetPriceSuccess(const std::string& iName, float iProfit, int iSpend) {
  engine::LogDebug("set_price_success {} profit {} energy {}", iName, iProfit, iSpend);
}

void GameTracking::CheckoutStart() {
  engine::LogDebug("checkout_start");
}

void GameTracking::CheckoutEnd() {
  auto& visit = PlayerDataPref::checkoutProperty();
  engine::LogDebug("checkout_end customers {} after {} s earning {}", visit.customer_number, visit.play_time,
                   visit.cash_earn);
  visit.Reset();
}

void GameTracking::TrackFirstOpen() {
  engine::LogInfo("start_game");
  LevelStart();
  DayStart();
}

void GameTracking::TutorialStepDone(const std::string& value) {
  engine::LogInfo("tutorial_step_done {}", value);
}

void GameTracking::SetLanguage() {
  // The saved language's name, in the order of the localisation's list.
  static constexpr const char* kNames[] = {"Iraq", "English", "Philip", "Germany", "India", "VietNam"};
  const int language = PlayerDataPref::Language();
  const bool known = language >= 0 && language < static_cast<int>(std::size(kNames));
  engine::LogInfo("set_language {}", known ? kNames[language] : "NONE");
}

void GameTracking::TrackDrop() {
  engine::LogDebug("drop_tracking {}", PlayerDataPref::DropTracking());
}

}  // namespace Game::Scripts
