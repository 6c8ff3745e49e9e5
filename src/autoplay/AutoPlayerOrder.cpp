// The built-in player orders stock on the store computer: what the plan lists, with the money
// left after the savings for the next licence.
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/computer/Cart.h"
#include "src/computer/ProductView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

using Character = GamePlay::Character::Player;

}  // namespace

// Finds the lowest price among the licences that are not yet owned and that the store's level
// already allows. Zero doubles as "none found yet" and as the result when nothing qualifies. At
// level 5, with unowned licences at 300 (level 3), 200 (level 5) and 100 (level 8), the result is
// 200.
float AutoPlayer::Savings() const {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return 0;
  const int level = PlayerDataPref::userData().storeLevel;
  float cheapest = 0;
  for (const LicenseSOData* l : catalogue->listLicense)
    if (l && !Owned(l) && l->requiredLevel <= level && (cheapest == 0 || l->price < cheapest)) cheapest = l->price;
  return cheapest;
}

// The shelves count as bare strictly below a third of capacity: 33 units of 100 give 99 < 100 and
// free the whole purse, 34 give 102 and do not.
float AutoPlayer::OrderBudget(const StorePlan& plan) const {
  const float budget = Money() - Savings();
  // Bare shelves earn nothing: then the savings pay for stock too.
  if (budget < kMoneyReserve && plan.ShelfUnits() * 3 < plan.ShelfCapacity()) return Money();
  // Can be negative when the savings exceed the money in hand.
  return budget;
}

bool AutoPlayer::OrderDue(const StorePlan& plan) const {
  // The frame test comes first, so the order list is not worked out while the wait set by Order()
  // is running.
  if (frame_ < nextOrderCheck_) return false;
  return !plan.OrderList(OrderBudget(plan)).empty();
}

engine::Routine AutoPlayer::OpenComputer() {
  Character& p = player();
  MainUI::UIController& h = hud();
  // arrived_ is how the caller learns the outcome: cleared here, it stays false on each early
  // return below.
  arrived_ = false;
  engine::SceneNode* computer = scene().FindWithTag("Computer");
  if (!computer) co_return;
  const engine::Vec3 at = computer->position();
  co_await WalkTo(StandNear(at, {at.x, 0, at.z + 2}, 1.3f), 0.35f);
  co_await LookAt(
      at + engine::Vec3(0, 0.2f, 0), [&] { return p.highlightObj.get() == computer && Shown(h.btnComputer); },
      kButtonFrames);
  if (!looked_) co_return;
  hands_->Press(*h.btnComputer);
  for (int i = 0; i < 30 && !(h.uIStoreController && h.uIStoreController->IsOpen()); ++i) co_await engine::NextFrame{};
  co_await Idle(20);  // the window's opening animation
  // Read again after the animation, so a window that never opened within the 30 frames, or closed
  // since, counts as not arrived.
  arrived_ = h.uIStoreController && h.uIStoreController->IsOpen();
}

engine::Routine AutoPlayer::CloseComputer() {
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  if (!computer || !computer->IsOpen()) co_return;
  if (engine::SceneNode* close = computer->node().Find("MainContent/BtnClose")) {
    hands_->Press(*close);
    Count("closeComputer");
  }
  co_await Idle(2);
}

// The lines are taken by value so that they live in the coroutine's frame across its waits.
engine::Routine AutoPlayer::FillCart(std::vector<CardItem> lines) {
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  UIComputer::StoreView* store = computer ? computer->storeView.get() : nullptr;
  UIComputer::ProductView* list = store ? store->productView.get() : nullptr;
  if (!list) co_return;
  for (const CardItem& line : lines) {
    UIComputer::StoreItemView* row = nullptr;
    for (const auto& r : list->listItems)
      if (r && r->itemData == line.item) row = r.get();
    // A product without a row in the list is skipped and the other lines still go in the cart.
    if (!row) continue;
    engine::SceneNode* add = row->node().FindChild("BtnAdd");
    engine::SceneNode* plus = row->node().FindChild("BtnPlus");
    engine::SceneNode* minus = row->node().FindChild("BtnMinus");
    if (!add || !plus || !minus) continue;
    // Rows below the list's window are dragged into it first, as a finger scrolls.
    engine::Ref<UIComputer::StoreItemView> keep(row);
    co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
    // The row can go away during the scroll; the rest of the order is then dropped.
    if (!keep) co_return;
    // The row's count may start on either side of the wanted one, hence both loops. Each stops
    // after 20 presses, so a button that changes nothing cannot hold the routine here.
    for (int guard = 0; guard < 20 && row->unitCount < line.count; ++guard) hands_->Press(*plus);
    for (int guard = 0; guard < 20 && row->unitCount > line.count; ++guard) hands_->Press(*minus);
    if (hands_->Press(*add)) Count("addToCart");
    co_await Idle(3);
  }
}

engine::Routine AutoPlayer::Order(std::vector<CardItem> lines) {
  SetActivity("order");
  if (lines.empty()) co_return;
  co_await OpenComputer();
  if (!arrived_) {
    // Without this delay the failed walk could be repeated at once.
    nextOrderCheck_ = frame_ + 300;
    co_return;
  }
  co_await FillCart(lines);
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  UIComputer::Cart* cart = computer && computer->storeView ? computer->storeView->cart.get() : nullptr;
  // Taken before the press: only a rise in this count, say from 4 to 5, records an order, since a
  // press alone does not prove a purchase.
  const int before = computer ? computer->ordersPlaced : 0;
  if (cart && cart->btnBuy && !cart->datas.empty() && hands_->Press(cart->btnBuy->node())) {
    co_await Idle(3);
    if (computer && computer->ordersPlaced > before) {
      ++AutoPlayStats::Of(engine()).orders;
      Count("order");
    }
  }
  co_await HandlePanels();
  // HandlePanels() already closes an open computer as its last panel; this call then returns at
  // once.
  co_await CloseComputer();
  // Wait for what was ordered before looking at the list again.
  nextOrderCheck_ = frame_ + 120;
}

}  // namespace Game::Scripts::AutoPlay
