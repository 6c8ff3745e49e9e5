/*
 * Plays the store unattended. The Run routine makes one decision after another: Decide looks at
 * the state of the game, picks the most pressing activity and waits for it to finish before the
 * next look. The order of the checks in Decide is therefore the order of priority. Meanwhile
 * Update counts frames, which time the blacklist, and books game time to the current activity.
 * Most helpers read the game through GameManager and rely on Ready having passed.
 */
#include "src/autoplay/AutoPlayer.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/scene/Camera.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/autoplay/StorePlan.h"
#include "src/coordinator/GameManager.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/floor/CardBox.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/MyStore.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::AutoPlay {

namespace {

using GamePlay::CardBox;
using GamePlay::Checkout;
using Character = GamePlay::Character::Player;

// The line at a counter this long calls the player back at once.
constexpr int kLongLine = 3;

}  // namespace

// ---- Set-up and the frame --------------------------------------------------------------------

void AutoPlayer::Start() {
  ownedHands_ = std::make_unique<VirtualHands>(engine());
  // A plain pointer to the hands that `ownedHands_` owns, valid as long as this component keeps
  // them.
  hands_ = ownedHands_.get();
  StartRoutine(Run());
  // Runs beside the main loop, so it carries on while a decision is still being worked through.
  StartRoutine(WatchAds());
}

void AutoPlayer::OnDisable() {
  // Null until Start has run, so disabling the component before that releases nothing.
  if (hands_) hands_->ReleaseAll();
}

void AutoPlayer::Update() {
  ++frame_;
  // The whole frame is charged to whatever activity is set now, so a branch has to call
  // SetActivity before it starts waiting, or its time is booked to the previous activity.
  AutoPlayStats::Of(engine()).Spend(activity_, time().deltaTime());
}

void AutoPlayer::Count(const std::string& kind) {
  AutoPlayStats::Of(engine()).Count(kind);
}

// Guards each pass of Run. The accessors below dereference the GameManager, player and
// UIController without checking, so code that runs outside such a pass has to make this check
// first.
bool AutoPlayer::Ready() const {
  auto* gm = GameManager::instance;
  return gm && gm->player && gm->store && gm->player->cameraPoint && MainUI::UIController::Instance() &&
         engine::Camera::Main();
}

Character& AutoPlayer::player() const {
  return *GameManager::instance->player;
}
MainUI::UIController& AutoPlayer::hud() const {
  return *MainUI::UIController::Instance();
}
engine::Vec3 AutoPlayer::Feet() const {
  return player().node().position();
}

bool AutoPlayer::Shown(const engine::SceneNode* widget) const {
  return widget && widget->activeInHierarchy();
}
bool AutoPlayer::Shown(const engine::Ref<engine::SceneNode>& widget) const {
  return Shown(widget.get());
}

float AutoPlayer::Money() const {
  return PlayerDataPref::userData().money;
}
int AutoPlayer::Energy() const {
  return PlayerDataPref::userData().energy;
}

bool AutoPlayer::StoreOpen() const {
  const auto* sign = GameManager::instance->storeStatus.get();
  // A missing sign counts as a closed store.
  return sign && sign->status == GamePlay::StoreStatus::STATUS::OPEN;
}

float AutoPlayer::Hour() const {
  return GameManager::instance->Hour();
}

// Skips empty references, so a list of three entries with one customer gone counts as two.
int AutoPlayer::LineAt(const Checkout& c) const {
  int n = 0;
  for (const auto& r : c.customerList)
    if (r) ++n;
  return n;
}

// Builds a fresh plan on each call and marks the things still blacklisted as unreachable, so the
// plan can leave them out of its choices.
StorePlan AutoPlayer::See() const {
  StorePlan plan = StorePlan::Look();
  for (const auto& [id, until] : blacklist_)
    if (until > frame_) plan.unreachable.insert(id);
  return plan;
}

bool AutoPlayer::Blacklisted(const engine::Object* thing) const {
  if (!thing) return false;
  auto it = blacklist_.find(thing->instanceId());
  // An entry stops counting at its end frame: blacklisted at frame 100 for 60 frames, a thing is
  // avoided through 159 and allowed again at 160. Expired entries stay in the map without effect.
  return it != blacklist_.end() && it->second > frame_;
}

void AutoPlayer::Blacklist(const engine::Object* thing, int frames) {
  // A repeated call replaces the end frame, so it can shorten the time as well as extend it.
  if (thing) blacklist_[thing->instanceId()] = frame_ + frames;
}

bool AutoPlayer::Owned(const LicenseSOData* licence) {
  const auto& owned = PlayerDataPref::userData().storeLicense;
  // Compares by identity, so `licence` must be the very object the player's record refers to.
  return std::find(owned.begin(), owned.end(), licence) != owned.end();
}

const std::vector<engine::Ref<Checkout>>& AutoPlayer::Counters() const {
  return GameManager::instance->store->checkoutTables;
}

bool AutoPlayer::DayClockRunning() const {
  return GameManager::instance->DayClockRunning();
}

MainUI::CashOutMainUI* AutoPlayer::Till() const {
  return GameManager::instance->cashOutMainUI.get();
}

GamePlay::BusinessController* AutoPlayer::Cashiers() const {
  return GameManager::instance->businessController.get();
}

// ---- The loop ----------------------------------------------------------------------------------

engine::Routine AutoPlayer::Run() {
  // Waits a frame before every pass, so a decision that returns at once, or a scene that is not
  // ready, cannot spin the loop within one frame.
  for (;;) {
    co_await engine::NextFrame{};
    if (!Ready()) continue;
    co_await Decide();
  }
}

// A chosen activity ends the pass, so the next one starts from a new look at the store instead of
// a stale plan.
engine::Routine AutoPlayer::Decide() {
  const int tutorial = TutorialStep();
  if (tutorial < TutorialManager::kCompleteTutorial) {
    co_await PlayTutorial();
    // When the tutorial left the pass unhandled, ordinary play goes on below, limited by the
    // tutorial step.
    if (handled_) co_return;
  }
  if (PanelsOpen()) {
    co_await HandlePanels();
    co_return;
  }
  if (Shown(hud().btnEndDay)) {
    co_await EndDay();
    co_return;
  }
  Character& p = player();
  if (p.state == Character::STATE::CHECK_OUT) {
    co_await Serve();
    co_return;
  }
  if (p.state != Character::STATE::IDLE) {
    SetActivity("wait");
    co_await Idle(10);
    co_return;
  }
  // A box already in hand comes before any other job, since the ones below expect free hands.
  if (CardBox* carried = p.targetCardbox.get()) {
    co_await StockFromBox(carried);
    co_return;
  }
  const StorePlan plan = See();
  // The longest line among counters not in the AUTO state. With two waiting at one of those and
  // five at an AUTO counter this is 2, which does not interrupt other work.
  int line = 0;
  for (const auto& c : Counters())
    if (c && c->state != Checkout::STATE::AUTO) line = std::max(line, LineAt(*c));
  const bool open = StoreOpen();

  if (open && line >= kLongLine) {
    co_await Serve();
    co_return;
  }
  // A reward box is worth a video once the tutorial is over.
  if (CardBox* reward = tutorial >= TutorialManager::kCompleteTutorial ? RewardBoxToTake(plan) : nullptr;
      reward && (!open || line == 0)) {
    co_await StockFromBox(reward);
    co_return;
  }
  // While customers wait in an open store, a box goes first only if restocking is urgent. With two
  // in line and nothing urgent, the pass moves on and can reach the Serve below.
  if (auto b = plan.NextBox(Feet(), false); b && (!open || plan.RestockUrgent() || line == 0)) {
    co_await StockFromBox(plan.boxes[*b].box);
    co_return;
  }
  // The tutorial waits for its own moments: the store opens at its step, orders and purchases come
  // once it has shown the computer.
  const bool ordersAllowed = tutorial >= TutorialManager::OrderProductStep;
  const bool managementAllowed = tutorial >= TutorialManager::OpenLaptop2;
  const bool extrasAllowed = tutorial >= TutorialManager::kCompleteTutorial;
  if (ordersAllowed && OrderDue(plan)) {
    co_await Order(plan.OrderList(OrderBudget(plan)));
    co_return;
  }
  if (managementAllowed && ManagementDue()) {
    co_await Manage();
    co_return;
  }
  if (GamePlay::Business* candidate = extrasAllowed ? CandidateToHire() : nullptr) {
    co_await HireCandidate(candidate);
    co_return;
  }
  // A short line of one or two is served here, after orders, management and hiring have had their
  // turn.
  if (open && line > 0) {
    co_await Serve();
    co_return;
  }
  // Reached only with the store closed or nobody in line, so this wider search and the chores
  // after it keep no customer waiting.
  if (auto b = plan.NextBox(Feet(), true)) {
    co_await StockFromBox(plan.boxes[*b].box);
    co_return;
  }
  if (auto slot = SlotToPrice(plan)) {
    co_await SetPrice(slot);
    co_return;
  }
  if (extrasAllowed && CleanDue()) {
    co_await Clean();
    co_return;
  }
  if (extrasAllowed && SweepDue(plan)) {
    co_await Sweep();
    co_return;
  }
  if (extrasAllowed && SpeedBoostWorth(plan)) {
    co_await BoostSpeed();
    co_return;
  }
  if (extrasAllowed && SkipWorth(plan)) {
    co_await SkipDelivery();
    co_return;
  }
  // The day clock stands still until the store opens (after a restart it may read past 22:00);
  // without opening, that day would never end.
  const bool clockStopped = !DayClockRunning() && Hour() < 24;
  // With the clock running, the store opens before 22 and only with goods on the shelves: at 21
  // with stock it opens, at 22 it stays shut. With the clock stopped at 22.5 it opens even with
  // empty shelves.
  if (!open && (clockStopped || (Hour() < 22 && plan.ShelfUnits() > 0)) && tutorial >= TutorialManager::OpenShop) {
    co_await OpenStore();
    co_return;
  }
  // Nothing else is due, so the player turns to the counters even before a line forms.
  if (open) {
    co_await Serve();
    co_return;
  }
  SetActivity("wait");
  co_await Idle(30);
}

}  // namespace Game::Scripts::AutoPlay
