// The built-in player keeps the store going: it switches the sign to open, skips a long delivery
// with energy while the shelves are bare, cleans the store with energy, and picks litter up by
// hand when it piles up and the energy for a clean is short.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/TrashItem.h"
#include "src/hud/CleanStoreUI.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

using Character = GamePlay::Character::Player;

// Litter is picked up from this far, in metres: close enough that a piece a few centimetres
// across fills the look probe's aim.
constexpr float kTrashReach = 1.1f;
// Pieces picked up in one round before other work is looked at again.
constexpr int kSweepPerTrip = 8;
// The gauge reads this full or less when the litter is worth a round.
constexpr float kSweepAtFill = 0.2f;

}  // namespace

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

bool AutoPlayer::SweepDue(const StorePlan& plan) const {
  if (frame_ < nextSweepCheck_ || !plan.NearestTrash(Feet())) return false;
  const MainUI::CleanStoreUI* gauge = hud().cleanStoreUI.get();
  const engine::Image* fill = gauge ? gauge->fill.get() : nullptr;
  // Energy is scarce; picking up by hand is free, only slow. A clean that energy can pay for
  // comes first.
  return fill && fill->fillAmount() <= kSweepAtFill && !CleanDue();
}

engine::Routine AutoPlayer::Sweep() {
  SetActivity("sweep");
  Character& p = player();
  MainUI::UIController& h = hud();
  for (int piece = 0; piece < kSweepPerTrip; ++piece) {
    const StorePlan plan = See();
    const auto next = plan.NearestTrash(Feet());
    if (!next) break;
    engine::Ref<GamePlay::TrashItem> trash = plan.trash[*next].item;
    const engine::Vec3 at = plan.trash[*next].position;
    co_await WalkTo(StandNear(at, Feet(), kTrashReach), 0.35f);
    if (!trash) continue;
    co_await LookAt(
        at + engine::Vec3(0, 0.04f, 0),
        [&] { return trash && p.trashItem.get() == trash.get() && Shown(h.btnPickTrash); }, kButtonFrames);
    if (!looked_ || !trash) {
      // Under a shelf or out of the walkable floor: left for a clean.
      Blacklist(trash.get(), 3600);
      continue;
    }
    if (hands_->Press(*h.btnPickTrash)) Count("pickTrash");
    co_await Idle(2);
  }
  nextSweepCheck_ = frame_ + 300;
}

}  // namespace Game::Scripts::AutoPlay
