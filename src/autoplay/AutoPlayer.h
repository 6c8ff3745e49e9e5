#pragma once
// The built-in player. It plays the gameplay scene the way a person does and only through a
// person's inputs (VirtualHands): it walks with the movement keys along paths it plans on the
// navigation mesh, turns its view with look drags towards what it wants, and presses the HUD's
// buttons once they are offered. It decides from what a player can see: the HUD (which buttons
// are shown, the money and energy, the panels), the world in front of it (slots and their labels,
// boxes, customers at the counter, the payment screen) and the catalogue the computer lists.
//
// Its day: order stock on the computer, carry the delivered boxes in, stock the slots and throw
// the empty boxes in the bin, price the products a little above the market, open the store,
// serve customers at a counter by card or cash, leave the counter to restock or order when the
// line is empty, clean the store when the clutter gauge is low (or, short of energy, pick the
// litter up by hand), and end the day.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/autoplay/VirtualHands.h"
#include "src/core/CardItem.h"

namespace engine {
class ScrollRect;
}

namespace Game::Scripts {
class LicenseSOData;
class ProductSOData;
}  // namespace Game::Scripts

namespace Game::Scripts::GamePlay {
class Business;
class BusinessController;
class CardBox;
class Checkout;
class DisplayPack;
namespace Character {
class Player;
}
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::MainUI {
class CashOutMainUI;
class UIController;
}  // namespace Game::Scripts::MainUI

namespace Game::Scripts::AutoPlay {

class StorePlan;

class AutoPlayer : public engine::Component {
 public:
  /// Most degrees the view turns in one frame.
  static constexpr float kTurnPerFrame = 12;
  /// Energy kept back for what only energy buys; spending stops at this.
  static constexpr int kEnergyReserve = 10;
  /// Shelf prices are set to this share of the market price (the first energy tier above it).
  static constexpr float kPriceShare = 1.05f;
  /// Money kept back for restocking when buying licences, expansions and cashiers.
  static constexpr float kMoneyReserve = 40;

  /// What it is doing now, the key of the game time it accounts for.
  const std::string& activity() const { return activity_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  using Predicate = std::function<bool()>;

  /// Frames a task waits for a button the game should offer by now.
  static constexpr int kButtonFrames = 90;

  // The loop (AutoPlayer.cpp) and its tasks, a file each: AutoPlayerPanels, AutoPlayerStock,
  // AutoPlayerPrice, AutoPlayerOrder, AutoPlayerUpkeep, AutoPlayerServe, AutoPlayerManage and
  // AutoPlayerHire.
  engine::Routine Run();
  engine::Routine Decide();
  bool PanelsOpen() const;
  engine::Routine HandlePanels();
  engine::Routine Serve();
  engine::Routine StockFromBox(engine::Ref<GamePlay::CardBox> box);
  engine::Routine PutAwayBox();
  engine::Routine SetPrice(engine::Ref<GamePlay::DisplayPack> slot);
  engine::Routine PriceInPopup();
  engine::Routine Order(std::vector<CardItem> lines);
  engine::Routine FillCart(std::vector<CardItem> lines);
  engine::Routine OpenComputer();
  engine::Routine CloseComputer();
  engine::Routine EndDay();
  engine::Routine Clean();
  /// Picks up the litter nearest to hand, a round of pieces.
  engine::Routine Sweep();
  engine::Routine SkipDelivery();
  engine::Routine OpenStore();
  engine::Routine Manage();
  engine::Routine BuyLicences();
  engine::Routine BuySections();
  engine::Routine BuyServices();
  engine::Routine HireCandidate(engine::Ref<GamePlay::Business> candidate);
  engine::Routine HirePopup();
  engine::Routine Idle(int frames);

  // Ads (AutoPlayerAds.cpp).
  /// Runs beside the loop: an interstitial or app-open ad is closed as soon as its close button
  /// takes a tap; a rewarded video plays to its end and is closed then.
  engine::Routine WatchAds();
  /// A test ad covers the screen.
  bool AdOnScreen() const;
  /// A rewarded video can be watched now.
  bool RewardedOnOffer() const;
  /// After taking a rewarded offer: waits for its video to come and to go.
  engine::Routine AwaitRewardedVideo();
  /// The doubled level-up reward, when a video is on offer; sets pressed_ when it paid.
  engine::Routine DoubleLevelUpReward();
  /// The double-speed boost for a long wait, when a video is on offer and no boost runs.
  engine::Routine BoostSpeed();
  bool SpeedBoostWorth(const StorePlan& plan) const;
  /// A reward box the player can reach, or null.
  GamePlay::CardBox* RewardBoxToTake(const StorePlan& plan) const;

  // The tutorial (AutoPlayerTutorial.cpp): what it shows is followed, step by step.
  /// Plays the current step when it needs more than the day's own work; sets handled_.
  engine::Routine PlayTutorial();
  /// Inside the computer: presses what the hand points at until the computer's steps are done.
  engine::Routine FollowHandInComputer();
  /// The price popup of steps 8 and 9: a price a little above the market, confirmed.
  engine::Routine TutorialPrice();
  /// The widget the tutorial's hand points at, when the hand is shown.
  engine::SceneNode* PointedAt() const;
  /// The saved tutorial step (24 once finished).
  static int TutorialStep();

  // Moves (AutoPlayerMoves.cpp).
  /// Walks the planned path until the feet are within `within` of `target`; sets arrived_.
  engine::Routine WalkTo(engine::Vec3 target, float within);
  /// Turns the view to `point` until `done` holds (or, without one, the view is on it); sets
  /// looked_.
  engine::Routine LookAt(engine::Vec3 point, Predicate done, int maxFrames);
  /// Turns the eyes up until they rest on no target.
  engine::Routine ClearView();
  /// Waits until `widget` is shown, then taps it; sets pressed_.
  engine::Routine PressWhenShown(engine::Ref<engine::SceneNode> widget, int maxFrames);
  /// Waits until a shown button under `root` that calls `method` takes a tap; sets pressed_.
  engine::Routine PressCalling(engine::Ref<engine::SceneNode> root, std::string method, int maxFrames);
  /// Drags the list until `row` is inside its window, as a finger scrolls.
  engine::Routine ScrollTo(engine::Ref<engine::ScrollRect> list, engine::Ref<engine::SceneNode> row);
  /// Turns the view by at most kTurnPerFrame towards yaw/pitch errors; true when on target.
  bool TurnTowards(const engine::Vec3& point, float tolerance);
  void Turn(float yaw, float pitch);

  // What it sees.
  bool Ready() const;
  GamePlay::Character::Player& player() const;
  MainUI::UIController& hud() const;
  engine::Vec3 Feet() const;
  bool Shown(const engine::Ref<engine::SceneNode>& widget) const;
  bool Shown(const engine::SceneNode* widget) const;
  float Money() const;
  int Energy() const;
  bool StoreOpen() const;
  float Hour() const;
  bool DayClockRunning() const;
  /// The store's checkout counters.
  const std::vector<engine::Ref<GamePlay::Checkout>>& Counters() const;
  /// The cash register's panel of the counter the player stands at.
  MainUI::CashOutMainUI* Till() const;
  GamePlay::BusinessController* Cashiers() const;
  static bool Owned(const LicenseSOData* licence);
  int LineAt(const GamePlay::Checkout& checkout) const;
  /// The counter to serve at: the longest line, the second counter when no line is longer.
  GamePlay::Checkout* CounterToServe() const;
  /// A product on a slot sells at or below its market price and energy can raise it.
  engine::Ref<GamePlay::DisplayPack> SlotToPrice(const StorePlan& plan) const;
  bool OrderDue(const StorePlan& plan) const;
  /// Money put aside for the cheapest licence the level allows and the player lacks.
  float Savings() const;
  /// The part of the savings a cashier's hire must leave untouched: none for the first one.
  float HireSavings() const;
  /// A counter a cashier could take while another stays the player's.
  bool CounterToSpare() const;
  /// The energy it puts into a hire.
  float HireEnergy() const;
  /// What a candidate asking `price` costs with HireEnergy().
  float HirePrice(float price) const;
  /// What an order may spend: the money less the savings, unless the shelves are nearly bare.
  float OrderBudget(const StorePlan& plan) const;
  bool CleanDue() const;
  /// Litter has piled up and a clean is not affordable.
  bool SweepDue(const StorePlan& plan) const;
  bool SkipWorth(const StorePlan& plan) const;
  /// A licence, expansion or service the level, the money and the energy allow.
  bool ManagementDue() const;
  /// A candidate waiting at its spot that a free counter and the money allow hiring.
  GamePlay::Business* CandidateToHire() const;
  /// Something off the counter wants doing now.
  bool WorkAwayFromCounter(const StorePlan& plan, bool lineEmpty) const;
  /// A spot on the mesh about `distance` from `target`, on the side facing `from`.
  engine::Vec3 StandNear(const engine::Vec3& target, const engine::Vec3& from, float distance) const;
  engine::Vec3 StandAtSlot(const engine::Vec3& front) const;
  /// The store as it looks now, without what failed lately.
  StorePlan See() const;
  bool Blacklisted(const engine::Object* thing) const;
  void Blacklist(const engine::Object* thing, int frames);

  /// A shown button under `root` that calls `method`, or null.
  static engine::SceneNode* ButtonCalling(engine::SceneNode& root, const std::string& method);

  void Count(const std::string& kind);
  void SetActivity(const std::string& activity) { activity_ = activity; }

  VirtualHands* hands_ = nullptr;
  std::unique_ptr<VirtualHands> ownedHands_;
  std::string activity_ = "idle";
  bool arrived_ = false;
  bool looked_ = false;
  bool pressed_ = false;
  bool handled_ = false;
  int64_t frame_ = 0;
  /// Things that failed recently (a box that could not be reached), until the frame given.
  std::map<uint64_t, int64_t> blacklist_;
  /// The last time the orders were checked and found nothing to buy.
  int64_t nextOrderCheck_ = 0;
  int64_t nextPriceCheck_ = 0;
  int64_t nextSkipCheck_ = 0;
  int64_t nextManageCheck_ = 0;
  int64_t nextHireCheck_ = 0;
  int64_t nextBoostCheck_ = 0;
  int64_t nextSweepCheck_ = 0;
};

}  // namespace Game::Scripts::AutoPlay
