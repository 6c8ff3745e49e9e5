// The built-in player keeps the store going: it switches the sign to open, skips a long delivery
// with energy while the shelves are bare, and cleans the store.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/floor/DeliveryManager.h"
#include "src/hud/CleanStoreUI.h"
#include "src/hud/UIController.h"

namespace Game::Scripts::AutoPlay {

engine::Routine AutoPlayer::OpenStore() {
  SetActivity("open");
  engine::SceneNode* sign = hud().btnChangeBoardStore.get();
  if (!sign || StoreOpen()) co_return;
  if (hands_->Press(*sign)) Count("openStore");
  co_await Idle(5);
}

bool AutoPlayer::SkipWorth(const StorePlan& plan) const {
  const auto* delivery = GamePlay::DeliveryManager::instance();
  if (!delivery || !delivery->hasItem || frame_ < nextSkipCheck_ || !StoreOpen()) return false;
  // Worth it while the shelves are nearly bare and the wait is long enough to matter.
  if (plan.ShelfUnits() * 10 > plan.ShelfCapacity() || delivery->targetTime < 8) return false;
  return Energy() - static_cast<int>(delivery->currentE) >= kEnergyReserve * 2;
}

engine::Routine AutoPlayer::SkipDelivery() {
  SetActivity("skip");
  nextSkipCheck_ = frame_ + 600;
  const auto* delivery = GamePlay::DeliveryManager::instance();
  engine::SceneNode* view = delivery ? delivery->deliveryView.get() : nullptr;
  engine::SceneNode* button = view ? view->FindChild("BtnSkipDelivery") : nullptr;
  if (button && Shown(button) && hands_->Press(*button)) Count("skipDelivery");
  co_await Idle(3);
}

bool AutoPlayer::CleanDue() const {
  const MainUI::CleanStoreUI* gauge = hud().cleanStoreUI.get();
  if (!gauge || gauge->energyCost <= 0 || gauge->energyCost > Energy()) return false;
  const engine::Image* fill = gauge->fill.get();
  // The gauge shows how clean the store is; cleaning waits until it is nearly used up, as every
  // piece of clutter costs the same energy. It may not wait past what the energy can pay,
  // though: clutter only grows, and then no clean would ever be affordable again.
  return (fill && fill->fillAmount() <= 0.2f) || gauge->energyCost >= Energy() - kEnergyReserve;
}

engine::Routine AutoPlayer::Clean() {
  SetActivity("clean");
  const MainUI::CleanStoreUI* gauge = hud().cleanStoreUI.get();
  if (gauge && gauge->clearButton && hands_->Press(gauge->clearButton->node())) Count("cleanStore");
  co_await Idle(3);
}

}  // namespace Game::Scripts::AutoPlay
