// The built-in player hires cashiers: a candidate waiting at its spot, walked to and looked at,
// and the hire popup's terms, with energy put in to bring the price down.
#include <algorithm>
#include <cmath>

#include "src/autoplay/AutoPlayStats.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/customers/Checkout.h"
#include "src/hud/HireCashierPopup.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

using GamePlay::Checkout;
using Character = GamePlay::Character::Player;

}  // namespace

float AutoPlayer::HireSavings() const {
  // The first cashier comes before the next licence: a counter that runs by itself leaves the
  // player free to stock and order, which pays for the licence sooner. After that, help at the
  // counter is worth half the savings.
  if (AutoPlayStats::Of(engine()).actions.count("hireCashier") == 0) return 0;
  return Savings() / 2;
}

bool AutoPlayer::CounterToSpare() const {
  // A counter is free while nobody runs it; the one the player stands at is busy until it leaves,
  // which it does to hire. Off the counters, one of the free ones stays the player's own.
  const size_t free = MainUI::HireCashierPopup::FreeCheckouts().size();
  const Character& p = player();
  const Checkout* own = p.state == Character::STATE::CHECK_OUT ? p.checkoutTable.get() : nullptr;
  const bool ownIsFree = !own || own->state == Checkout::STATE::NONE;
  return free >= (ownIsFree ? 2u : 1u);
}

float AutoPlayer::HireEnergy() const {
  using Popup = MainUI::HireCashierPopup;
  // Energy that is plentiful (as for the tax refund) goes into the hire to bring its price down.
  const Popup* popup = hud().hireCashierPopup.get();
  const float most = std::max(popup ? std::floor(popup->maxSlider) : Popup::kBaseEnergy, Popup::kBaseEnergy);
  return std::clamp(static_cast<float>(Energy() - 2 * kEnergyReserve), Popup::kBaseEnergy, most);
}

float AutoPlayer::HirePrice(float price) const {
  using Popup = MainUI::HireCashierPopup;
  return std::max(0.0f, price - (HireEnergy() - Popup::kBaseEnergy) * Popup::kDollarsPerEnergy);
}

GamePlay::Business* AutoPlayer::CandidateToHire() const {
  if (frame_ < nextHireCheck_ || !PlayerDataPref::WorkerHire()) return nullptr;
  GamePlay::BusinessController* controller = Cashiers();
  if (!controller || !CounterToSpare()) return nullptr;
  // A candidate who only takes a video is passed by.
  GamePlay::Business* best = nullptr;
  for (const auto& r : controller->business) {
    GamePlay::Business* b = r.get();
    if (!b || !b->IsWaitingToHire() || b->price <= 0) continue;
    if (HirePrice(b->price) > Money() - HireSavings() - kMoneyReserve ||
        Energy() - MainUI::HireCashierPopup::kBaseEnergy < kEnergyReserve)
      continue;
    if (!best || b->price < best->price) best = b;
  }
  return best;
}

engine::Routine AutoPlayer::HireCandidate(engine::Ref<GamePlay::Business> candidate) {
  SetActivity("hire");
  nextHireCheck_ = frame_ + 600;
  Character& p = player();
  MainUI::UIController& h = hud();
  if (!candidate) co_return;
  const engine::Vec3 at = candidate->node().position();
  co_await WalkTo(StandNear(at, Feet(), 1.5f), 0.4f);
  if (!candidate) co_return;
  co_await LookAt(
      candidate->node().position() + engine::Vec3(0, 1.1f, 0),
      [&] {
        engine::SceneNode* seen = p.targetBusiness.get();
        return candidate && seen && seen->GetComponentInParent<GamePlay::Business>() == candidate.get() &&
               Shown(h.btnBusiness);
      },
      kButtonFrames);
  if (!looked_) co_return;
  hands_->Press(*h.btnBusiness);
  for (int i = 0; i < 30 && !(h.hireCashierPopup && h.hireCashierPopup->shown()); ++i) co_await engine::NextFrame{};
  co_await HirePopup();
}

engine::Routine AutoPlayer::HirePopup() {
  SetActivity("hire");
  MainUI::HireCashierPopup* popup = hud().hireCashierPopup.get();
  if (!popup || !popup->shown()) co_return;
  engine::Ref<engine::SceneNode> root(&popup->node());
  co_await Idle(20);  // the popup's opening animation
  popup = hud().hireCashierPopup.get();
  if (!popup || !popup->shown()) co_return;
  // More energy for a lower price, one tap at a time, then the terms as the popup shows them.
  const float energy = HireEnergy();
  for (int taps = 0; taps < 10 && Shown(popup->consumableObject) && popup->energyCost + 0.5f < energy; ++taps) {
    co_await PressCalling(root, "AddOnclick", kButtonFrames);
    if (!pressed_) break;
    Count("hireEnergy");
    co_await Idle(2);
    popup = hud().hireCashierPopup.get();
    if (!popup || !popup->shown()) co_return;
  }
  const bool affordable = Shown(popup->consumableObject) &&
                          popup->currentPrice <= Money() - HireSavings() - kMoneyReserve &&
                          popup->energyCost <= static_cast<float>(Energy() - kEnergyReserve) && CounterToSpare();
  const int before = Cashiers() ? Cashiers()->CashiersWorking() : 0;
  if (affordable) {
    co_await PressCalling(root, "ConfirmHireCashier", kButtonFrames);
    co_await Idle(3);
    const int after = Cashiers() ? Cashiers()->CashiersWorking() : 0;
    if (after > before) Count("hireCashier");
  }
  popup = hud().hireCashierPopup.get();
  if (popup && popup->shown()) {
    // Not now: the candidate keeps waiting for a later visit.
    co_await PressCalling(root, "Hide", kButtonFrames);
    if (pressed_) Count("closeHire");
  }
}

}  // namespace Game::Scripts::AutoPlay
