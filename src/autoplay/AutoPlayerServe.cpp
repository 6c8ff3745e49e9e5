// The built-in player at the counter: it scans the products where the camera sees them, takes
// the card or the cash, types the total or lays out the change as the screen shows it, and
// leaves when the line is empty and other work waits.
#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Label.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/customers/PaymentScreen.h"
#include "src/customers/SalesTotals.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/ProductItem.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::AutoPlay {

namespace {

using GamePlay::Checkout;
using Character = GamePlay::Character::Player;

// The cash drawer, largest first, in cents.
struct Denomination {
  const char* button;
  int cents;
};
constexpr Denomination kDrawer[] = {{"Note_100", 10000}, {"Note_50", 5000}, {"Note_20", 2000}, {"Note_10", 1000},
                                    {"Note_5", 500},     {"Note_1", 100},   {"Coin_50c", 50},  {"Coin_25c", 25},
                                    {"Coin_10c", 10},    {"Coin_5c", 5},    {"Coin_1c", 1}};

/// A money text as shown ("$4.35", "<color=#00FF07>$1.20</color>") in cents; -1 when unreadable.
long CentsOf(const std::string& text) {
  std::string digits;
  bool inTag = false;
  for (char ch : text) {
    if (ch == '<') inTag = true;
    if (!inTag && ((ch >= '0' && ch <= '9') || ch == '.')) digits += ch;
    if (ch == '>') inTag = false;
  }
  if (digits.empty()) return -1;
  char* end = nullptr;
  const double v = std::strtod(digits.c_str(), &end);
  if (end == digits.c_str() || !std::isfinite(v)) return -1;
  return std::lround(v * 100.0);
}

std::string CentsText(long cents) {
  const std::string whole = std::to_string(cents / 100);
  const long rest = cents % 100;
  return whole + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

engine::Vec3 Middle(engine::SceneNode& n) {
  if (auto* c = n.GetComponent<engine::Collider>()) return c->bounds().center;
  return n.position();
}
}  // namespace

Checkout* AutoPlayer::CounterToServe() const {
  Checkout* best = nullptr;
  int bestLine = -1;
  for (const auto& r : Counters()) {
    Checkout* c = r.get();
    if (!c || c->state == Checkout::STATE::AUTO) continue;
    const int line = LineAt(*c);
    if (line >= bestLine) {
      best = c;
      bestLine = line;
    }
  }
  return best;
}

bool AutoPlayer::WorkAwayFromCounter(const StorePlan& plan, bool lineEmpty) const {
  if (!lineEmpty) return false;
  // The tutorial's serving steps end with the hand on the leave button; only empty shelves call
  // the player away before that.
  if (const int step = TutorialStep(); step == TutorialManager::CompleteCheckout1 ||
                                       step == TutorialManager::CompleteCheckout2 ||
                                       step == TutorialManager::TapCheckOutStep)
    return plan.RestockUrgent() || plan.NextBox(Feet(), false).has_value();
  if (plan.RestockUrgent() || OrderDue(plan) || SlotToPrice(plan) || CleanDue() || SweepDue(plan) || SkipWorth(plan))
    return true;
  if (ManagementDue() || CandidateToHire()) return true;
  return plan.NextBox(Feet(), false).has_value();
}

engine::Routine AutoPlayer::Serve() {
  SetActivity("serve");
  Character& p = player();
  MainUI::UIController& h = hud();
  engine::Ref<Checkout> counter = p.state == Character::STATE::CHECK_OUT ? p.checkoutTable.get() : nullptr;
  if (!counter) {
    counter = CounterToServe();
    if (!counter) co_return;
    const engine::Vec3 standAt = counter->playerPoint ? counter->playerPoint->position() : counter->node().position();
    engine::SceneNode* body = counter->node().FindChild("Counter");
    const engine::Vec3 look = body ? Middle(*body) : counter->node().position();
    co_await WalkTo(standAt, 0.4f);
    // The player keeps the first counter it saw until its view leaves every target: with the
    // other counter still in mind, the eyes go up off everything first.
    if (counter && p.checkoutTable && p.checkoutTable.get() != counter.get()) co_await ClearView();
    co_await LookAt(
        look, [&] { return counter && p.checkoutTable.get() == counter.get() && Shown(h.btnCheckout); }, kButtonFrames);
    if (!looked_ || !counter) {
      Blacklist(counter.get(), 120);
      co_return;
    }
    hands_->Press(*h.btnCheckout);
    Count("enterCheckout");
    for (int i = 0; i < 60 && !Shown(h.btnLeave); ++i) co_await engine::NextFrame{};
  }
  auto& camera = *engine::Camera::Main();
  hands_->ReleaseAll();
  // A second at the counter before judging it idle: the line may be on its way.
  int idle = -60;
  for (int frame = 0; frame < 60 * 600 && counter; ++frame) {
    co_await engine::NextFrame{};
    if (!counter || p.state != Character::STATE::CHECK_OUT) co_return;
    if (PanelsOpen()) co_await HandlePanels();
    Checkout& c = *counter;
    GamePlay::Customer* customer = c.activeCustomer.get();
    const bool ready = customer && customer->status == GamePlay::Customer::STATUS::PAY && c.isReadyCheckout;
    if (c.state == Checkout::STATE::GET_PRODUCT && ready && !c.waitingProduct.empty()) {
      idle = 0;
      co_await Idle(12);  // the products settle on the counter
      // Scan: tap each product where the camera sees it.
      for (int guard = 0; guard < 40 && counter && !counter->waitingProduct.empty(); ++guard) {
        GamePlay::ProductItem* item = nullptr;
        for (const auto& r : counter->waitingProduct)
          if (r) {
            item = r.get();
            break;
          }
        if (!item) break;
        const engine::Vec3 s = camera.WorldToScreenPoint(Middle(item->node()));
        const engine::Vec2 point(s.x, s.y);
        if (s.z <= 0 || !hands_->WorldPoint(point)) {
          Count("scanMissed");
          break;
        }
        hands_->Tap(point);
        Count("scan");
        co_await Idle(6);
      }
      continue;
    }
    if (c.state == Checkout::STATE::GET_CASH && customer) {
      idle = 0;
      co_await Idle(10);  // the card or the cash is held out
      if (!counter || !counter->activeCustomer) continue;
      engine::SceneNode* pay =
          customer->payType == GamePlay::Customer::PAY_TYPE::CREDIT ? customer->creditCard.get() : customer->cash.get();
      if (!pay || !pay->activeInHierarchy()) continue;
      const engine::Vec3 s = camera.WorldToScreenPoint(Middle(*pay));
      if (s.z > 0 && hands_->WorldPoint({s.x, s.y})) {
        hands_->Tap({s.x, s.y});
        Count("takePayment");
      }
      co_await Idle(8);
      continue;
    }
    if (c.state == Checkout::STATE::PAY_BACK) {
      idle = 0;
      MainUI::CashOutMainUI* till = Till();
      GamePlay::PaymentScreen* screen = c.paymentScreen.get();
      if (!till || !screen) continue;
      const int64_t before = GamePlay::SalesTotals::Of(engine()).customersServed;
      if (Shown(till->objCredit)) {
        // The screen shows the total; it is typed on the keypad.
        const long cents = screen->creditTotal ? CentsOf(screen->creditTotal->text) : -1;
        if (cents < 0) continue;
        for (char ch : CentsText(cents)) {
          const std::string key = ch == '.' ? "KeyPoint" : std::string("Key") + ch;
          if (engine::SceneNode* k = till->objCredit->FindChild(key)) hands_->Press(*k);
          co_await Idle(2);
        }
        if (engine::SceneNode* confirm = till->objCredit->FindChild("Confirm")) hands_->Press(*confirm);
        co_await Idle(2);
        if (GamePlay::SalesTotals::Of(engine()).customersServed > before) {
          ++AutoPlayStats::Of(engine()).salesByCard;
          Count("cardSale");
        }
      } else if (Shown(till->objCash)) {
        // The change due as the screen shows it, laid out from the drawer, largest first.
        long cents = screen->cashChange ? CentsOf(screen->cashChange->text) : -1;
        if (cents < 0) continue;
        for (const Denomination& d : kDrawer)
          while (cents >= d.cents) {
            if (engine::SceneNode* b = till->objCash->FindChild(d.button)) hands_->Press(*b);
            cents -= d.cents;
            co_await Idle(2);
          }
        if (engine::SceneNode* confirm = till->objCash->FindChild("Confirm")) hands_->Press(*confirm);
        co_await Idle(2);
        if (GamePlay::SalesTotals::Of(engine()).customersServed > before) {
          ++AutoPlayStats::Of(engine()).salesByCash;
          Count("cashSale");
        } else if (engine::SceneNode* reset = till->objCash->FindChild("Reset")) {
          hands_->Press(*reset);
        }
      }
      continue;
    }
    // Nobody to serve: leave when something else wants doing, or another counter has the line.
    ++idle;
    if (idle % 15 != 0) continue;
    const bool lineEmpty = LineAt(c) == 0;
    bool leave = false;
    if (lineEmpty) {
      const StorePlan plan = See();
      // The day can end (its button is on the HUD behind the counter's buttons) or it is closing
      // time and nobody is left to come.
      leave = WorkAwayFromCounter(plan, true) || h.endDayShown || (!StoreOpen() && c.productItemList.empty());
      if (Checkout* other = CounterToServe(); other && other != &c && LineAt(*other) > 0) leave = true;
    }
    if (PointedAt() && PointedAt() == h.btnLeave.get()) leave = true;
    if (leave && c.productItemList.empty() && Shown(h.btnLeave)) {
      hands_->Press(*h.btnLeave);
      Count("leaveCheckout");
      for (int i = 0; i < 40 && p.state != Character::STATE::IDLE; ++i) co_await engine::NextFrame{};
      co_return;
    }
  }
}

}  // namespace Game::Scripts::AutoPlay
