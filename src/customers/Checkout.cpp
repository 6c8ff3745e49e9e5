/*
 * Runs one sales counter: its line of customers, the products laid on it and the payment, worked
 * by the player or by a hired cashier. For the player, taps scan products in GET_PRODUCT, a tap on
 * the held card or cash ends GET_CASH, and the panel's keys settle PAY_BACK, after which
 * OnPayBackDone books the sale and returns to scanning. In AUTO a timed routine goes through the
 * same sale without input. Products move from waitingProduct to productItemList until Reset gives
 * them to the pool. A finished customer is removed before GetNextCustomer makes the new front the
 * active one.
 */
#include "src/customers/Checkout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/tween/TweenEngine.h"
#include "src/analytics/GameTracking.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/core/CurrentEngine.h"
#include "src/core/EconomyAudit.h"
#include "src/core/HudNotices.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/customers/Business.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/CheckoutButtons.h"
#include "src/customers/CounterPlayer.h"
#include "src/customers/Customer.h"
#include "src/customers/MoneyObject.h"
#include "src/customers/PaymentScreen.h"
#include "src/customers/SaleBooking.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay {

namespace {

using Tern_Library::Audio::AudioManager;
using Tern_Library::Common::TweenHelper;

const engine::Colour kGreen{0, 1, 0, 1};

// The counter's products light in the HUD's "good" colour, which follows the colour-blind setting.
engine::Colour HighlightGreen() {
  // Without a HUD the plain green is used, so products still light up.
  const HudNotices* hud = HudNotices::Current();
  return hud ? hud->ToneColour(HudNotices::Tone::Good) : kGreen;
}

HudNotices* Hud() {
  return HudNotices::Current();
}

CheckoutButtons* Buttons() {
  return CheckoutButtons::Current();
}

MainUI::CashOutMainUI* CashPanel() {
  return Supplied<MainUI::CashOutMainUI>::Get();
}

AudioManager* Audio() {
  return AudioManager::Ins();
}

// The running bill and the change handed over pass through here after each addition, so float
// errors do not build up over a long sale.
float Round2(float v) {
  return CommonHelper::RoundToNearest(v, 2);
}

// An item without data adds nothing to the bill but still goes through the sale.
float TagPrice(const ProductItem& item) {
  return item.itemData ? item.itemData->GetTagPrice() : 0;
}

// A ray can hit a collider on a child of the held object, so the whole tree under `root` counts;
// an unset root matches nothing.
bool IsUnder(const engine::SceneNode& n, const engine::Ref<engine::SceneNode>& root) {
  const engine::SceneNode* r = root.get();
  return r && (&n == r || n.IsChildOf(r));
}

}  // namespace

// ---- Helpers ----------------------------------------------------------------------------------

bool Checkout::Approximately(float a, float b) {
  // The margin grows with the amounts: near 20 it is about 0.00002, so an amount one cent off
  // fails. The tiny second term matters for 0 against 0, where a margin of 0 would fail the strict
  // comparison.
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

// Gives 0 for text that is not a plain amount. The scan turns away signs, exponents and words that
// from_chars could accept, so "1e5" gives 0, as do "1.2.3" and "."; "12." gives 12 and ".5" gives
// 0.5.
float Checkout::ParseAmount(const std::string& text) {
  int digits = 0, points = 0;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9')
      ++digits;
    else if (ch == '.')
      ++points;
    else
      return 0;
  }
  if (digits == 0 || points > 1) return 0;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse has to use up the whole text, and a number too large for a float comes back as an
  // error, which gives 0 too.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

void Checkout::TellLinesFull() {
  if (auto* hud = Hud()) hud->ShowMessage("_linesFull", HudNotices::Tone::Bad);
}

float Checkout::GetReceiveCash(float total) {
  auto& rng = CurrentEngine().random();
  if (!(total > 0)) return 0;
  // In about 11 of 100 cases the customer has the exact amount, so no change is due.
  if (rng.Range(0, 100) < 11) return Round2(total);
  constexpr int n = static_cast<int>(std::size(kBanknotes));
  float r = 0;
  // The search takes the first note that closes the gap, so kBanknotes has to be in rising order;
  // a random note from there upwards then ends the loop. When no single note is enough, the last
  // one is added and the search repeats: were the last one 100, a bill of 230 would take two of
  // them before the search looks for a note covering the remaining 30.
  while (r < total) {
    int smallest = -1;
    for (int i = 0; i < n; ++i)
      if (r + kBanknotes[i] >= total) {
        smallest = i;
        break;
      }
    if (smallest >= 0) r += kBanknotes[rng.Range(smallest, n)];
    if (r < total) r += kBanknotes[n - 1];
  }
  return Round2(r);
}

// The states in which the player works the counter; NONE is idle and AUTO belongs to the cashier.
bool Checkout::PlayerState() const {
  return state == STATE::GET_PRODUCT || state == STATE::GET_CASH || state == STATE::PAY_BACK;
}

// Drops references whose object is gone. Places in the line are list positions, so a dead entry
// would leave a gap, and a dead front would hold up the customers behind it.
void Checkout::Prune() {
  std::erase_if(customerList, [](const engine::Ref<Customer>& r) { return !r; });
  std::erase_if(waitingProduct, [](const engine::Ref<ProductItem>& r) { return !r; });
}

// The state and the entered amounts stay as they are, so the player can correct the input and try
// again.
void Checkout::Refuse() {
  if (auto* audio = Audio()) audio->PlayAudCheckOutFail();
  if (auto* hud = Hud()) hud->ShowMessage("_incorrectMoney", HudNotices::Tone::Bad);
}

void Checkout::FlyToBag(ProductItem& item, float duration) {
  engine::SceneNode& n = item.node();
  if (auto* h = item.highlightControl.get()) h->SetHighLight(false);
  // Scanned and on its way: a tap must reach what is still on the counter behind it.
  if (auto* c = item.col.get()) c->SetEnabled(false);
  // With no bag set the item stays where it is, and is still hidden when the time is up.
  const engine::Vec3 to = shoppingBag ? shoppingBag->position() : n.position();
  // The callback holds a reference instead of the pointer, since the item may be gone before the
  // flight ends.
  TweenHelper::TweenMoveTime(n, to, duration).OnComplete([unit = engine::Ref<ProductItem>(&item)] {
    if (ProductItem* p = unit.get()) p->node().SetActive(false);
  });
}

// ---- The line ---------------------------------------------------------------------------------

void Checkout::AddCustomer(Customer* customer) {
  if (!customer) return;
  Prune();
  // A customer already in the line is not added twice and keeps its place.
  if (std::find(customerList.begin(), customerList.end(), engine::Ref<Customer>(customer)) == customerList.end())
    customerList.emplace_back(customer);
  if (!activeCustomer) activeCustomer = customerList.front();
}

// Leaves activeCustomer alone, so GetNextCustomer has to follow after a sale, or the customer just
// removed would stay the active one.
void Checkout::RemoveCustomer(Customer* customer) {
  auto it = std::find(customerList.begin(), customerList.end(), engine::Ref<Customer>(customer));
  if (it != customerList.end()) customerList.erase(it);
}

bool Checkout::IsBuyingCustomer(Customer* customer) {
  Prune();
  return customer && !customerList.empty() && customerList.front().get() == customer;
}

engine::Vec3 Checkout::GetCustomerPosition(Customer* customer) {
  Prune();
  auto it = std::find(customerList.begin(), customerList.end(), engine::Ref<Customer>(customer));
  // The world origin is the answer for a customer outside the line, or when no waiting point is
  // set.
  if (it == customerList.end() || !waitingPoint) return engine::Vec3(0);
  const float place = static_cast<float>(it - customerList.begin());
  // Places run along the waiting point's local z axis: the front stands on the point itself, the
  // third in line (index 2) two spacings along it.
  return waitingPoint->TransformPoint({0, 0, kPlaceSpacing * place});
}

void Checkout::GetNextCustomer() {
  Prune();
  activeCustomer = customerList.empty() ? engine::Ref<Customer>() : customerList.front();
  // The loop runs over a copy, so a change to the line from within the call cannot invalidate the
  // iteration.
  for (const auto& c : std::vector(customerList))
    if (Customer* customer = c.get()) customer->UpdatePayPosition();
}

// Swaps the customer with the one directly ahead when it is clearly nearer to that place. One call
// moves it up by one place at most.
bool Checkout::LetAhead(Customer* customer) {
  Prune();
  auto it = std::find(customerList.begin(), customerList.end(), engine::Ref<Customer>(customer));
  if (it == customerList.end() || it == customerList.begin()) return false;
  Customer* ahead = std::prev(it)->get();
  // The customer being served (or handing over) keeps its place.
  if (!ahead || ahead->status != Customer::STATUS::WALKING_TO_PAY || !waitingPoint) return false;
  const float place = static_cast<float>(std::prev(it) - customerList.begin());
  const engine::Vec3 spot = waitingPoint->TransformPoint({0, 0, kPlaceSpacing * place});
  // Both distances go to the place ahead and ignore height. With a spacing of 1, an ahead distance
  // of 2.0 against 1.6 keeps the order, as 2.0 is not over 1.6 + 0.5, while 2.2 against 1.6 swaps.
  auto flat = [&](const engine::Vec3& a) { return glm::length(engine::Vec2(a.x - spot.x, a.z - spot.z)); };
  // Half a place of margin: nobody swaps for a step's difference.
  if (flat(ahead->node().position()) <= flat(customer->node().position()) + kPlaceSpacing / 2) return false;
  std::iter_swap(std::prev(it), it);
  // The swap changes the front when the second customer overtakes the first, so the active one is
  // taken anew.
  activeCustomer = customerList.front();
  for (const auto& c : std::vector(customerList))
    if (Customer* other = c.get()) other->UpdatePayPosition();
  return true;
}

int Checkout::LineLength() {
  Prune();
  return static_cast<int>(customerList.size());
}

// ---- Products on the counter --------------------------------------------------------------------

void Checkout::AddWaitingProduct(ProductItem* item) {
  if (!item) return;
  waitingProduct.emplace_back(item);
  engine::SceneNode& n = item->node();
  // A tween left from an earlier move would fight the new one over the position.
  engine().tweens().KillTarget(&n);
  n.SetLocalScale(engine::Vec3(1));
  n.SetActive(true);
  n.SetParent(itemPos ? itemPos.get() : &node(), true);
  auto& rng = CurrentEngine().random();
  const float x = rng.Range(-2.3f, 1.3f);
  const float z = static_cast<float>(rng.Range(-2, 2));
  TweenHelper::TweenMoveTime(n, {x, 0, z}, 0.3f, true);
  const float yaw = static_cast<float>(rng.Range(0, 360));
  TweenHelper::TweenRotate(n, {0, yaw, 0}, 0.3f, engine::RotateMode::Fast, true);
  // Set in both directions because FlyToBag switches the collider off and a unit can be reused.
  // Under a cashier the collider is on but the product stays unlit, and Update handles no taps
  // there.
  if (auto* c = item->col.get()) c->SetEnabled(state != STATE::NONE);
  if (auto* h = item->highlightControl.get()) {
    if (PlayerState())
      h->SetHighLight(true, HighlightGreen());
    else
      h->SetHighLight(false);
  }
}

// Prune has to come first, as the loop uses the references unchecked.
void Checkout::ActiveHighlightWaitingItem(bool on) {
  Prune();
  for (const auto& r : waitingProduct) {
    if (auto* c = r->col.get()) c->SetEnabled(on);
    if (auto* h = r->highlightControl.get()) {
      if (on)
        h->SetHighLight(true, HighlightGreen());
      else
        h->SetHighLight(false);
    }
  }
}

// ---- The player at the counter ----------------------------------------------------------------

void Checkout::EnterCheckOut() {
  // A counter run by a cashier is never offered to the player.
  if (state == STATE::GET_PRODUCT || state == STATE::AUTO) return;
  GameTracking::CheckoutStart();
  // The visit record starts afresh here; Update then adds the playing time while the player works
  // the counter.
  PlayerDataPref::checkoutProperty().Reset();
  if (TutorialManager::currentStep() == 11)
    if (auto* tutorial = TutorialManager::instance()) tutorial->TapCheckOut();
  if (auto* hud = Buttons()) hud->ActiveBtnCheckout(false);
  StartRoutine(EntryRoutine());
  // Only an idle counter starts with scanning; a sale already in GET_CASH or PAY_BACK goes on
  // where it was.
  if (state == STATE::NONE) state = STATE::GET_PRODUCT;
  ActiveHighlightWaitingItem(true);
}

engine::Routine Checkout::EntryRoutine() {
  if (CounterPlayer* player = CounterPlayer::Current()) {
    player->Lock();
    player->EnterCheckout();
    if (auto* p = playerPoint.get()) TweenHelper::TweenMoveTime(player->Body(), p->position(), 0.5f);
    // The player always faces the same way at a counter; counters stand to fit it.
    TweenHelper::TweenRotate(player->Body(), {0, -160, 0}, 0.5f);
    if (auto* view = player->View()) TweenHelper::TweenRotate(*view, {10, 0, 0}, 0.5f, engine::RotateMode::Fast, true);
  }
  if (auto* h = hightlightControl.get()) h->SetHighLight(false);
  // Matches the length of the tweens above, so the leave button appears once the player stands in
  // place.
  co_await engine::WaitSeconds{0.5f};
  // A player who left within the half second must not find the leave button back on the HUD.
  if (PlayerState())
    if (auto* hud = Buttons()) hud->ActiveBtnLeaveCheckout(true);
}

void Checkout::LeaveCheckOut() {
  // Scanned products are released by Reset at the end of a sale, so a non-empty list means a sale
  // is under way and has to be finished first. Products not yet scanned stay on the counter,
  // unlit, until the next visit.
  if (state == STATE::AUTO || !productItemList.empty()) return;
  state = STATE::NONE;
  if (CounterPlayer* player = CounterPlayer::Current()) {
    const engine::Vec3 at = posLeaveCheckout ? posLeaveCheckout->position() : node().position();
    player->LeaveCheckout(at);
  }
  if (auto* hud = Buttons()) hud->ActiveBtnLeaveCheckout(false);
  ActiveHighlightWaitingItem(false);
  GameTracking::CheckoutEnd();
}

void Checkout::Update() {
  // Only the counter the player works keeps the visit record and the leave button; an idle
  // counter would hide the button of the one in use.
  if (!PlayerState()) return;
  PlayerDataPref::checkoutProperty().play_time += time().deltaTime();
  // In PAY_BACK the input comes through the panel's keys instead.
  if (state == STATE::GET_PRODUCT || state == STATE::GET_CASH) HandleTap();
  // Placed after the tap, so the button goes in the same frame as the first scan. Running each
  // frame, it also overrides what other steps set on the button.
  if (auto* hud = Buttons()) hud->ActiveBtnLeaveCheckout(productItemList.empty() && state != STATE::NONE);
}

void Checkout::HandleTap() {
  auto& input = engine().RequireService<engine::Input>();
  const engine::Pointer* touch = input.primaryPointer();
  if (!touch || !touch->began || touch->overUI) return;
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  auto& physics = engine().RequireService<engine::PhysicsWorld>();
  engine::RaycastHit hit;
  const bool scanning = state == STATE::GET_PRODUCT;
  // The layer follows the step, so a tap while scanning cannot land on the held payment, nor a tap
  // for payment on a product.
  const engine::LayerMask mask = engine::LayerMask::Of(engine::Layers::NameToLayer(scanning ? "Item" : "PayMethod"));
  if (!physics.ScreenRaycast(*camera, touch->position, hit, kTapDistance, mask,
                             engine::QueryTriggerInteraction::Collide) ||
      !hit.node)
    return;
  if (!scanning) {
    TakePayment(*hit.node);
    return;
  }
  if (auto* ads = AdBreaks::Current()) ads->CallInterAds(Tern_Library::NET::ConstValue::Inter::ClickItem);
  ProductItem* item = hit.node->GetComponentInParent<ProductItem>();
  if (!item || !activeCustomer) return;
  // The ray may hit a product that does not wait on this counter; without this test it would be
  // added to the customer's bill.
  if (std::find(waitingProduct.begin(), waitingProduct.end(), engine::Ref<ProductItem>(item)) == waitingProduct.end())
    return;
  ScanItem(item);
}

// Expects an active customer and an item from waitingProduct, both checked by HandleTap;
// activeCustomer is used unchecked below.
void Checkout::ScanItem(ProductItem* item) {
  if (auto* audio = Audio()) audio->PlayAudClickNumber();
  FlyToBag(*item, 0.5f);
  std::erase(waitingProduct, engine::Ref<ProductItem>(item));
  productItemList.emplace_back(item);
  // The last product ends the scanning, and the next tap looks for the payment.
  if (waitingProduct.empty()) {
    state = STATE::GET_CASH;
    activeCustomer->HandMoney();
  }
  // The price on the tag now, not the one the customer saw at the shelf.
  totalPrice = Round2(totalPrice + TagPrice(*item));
  if (auto* screen = paymentScreen.get()) screen->SetBill(totalPrice);
}

void Checkout::TakePayment(engine::SceneNode& hit) {
  Customer* customer = activeCustomer.get();
  // Only what the customer being served holds out pays here.
  if (!customer || !(IsUnder(hit, customer->creditCard) || IsUnder(hit, customer->cash))) return;
  customer->HandMoneyEnd();
  state = STATE::PAY_BACK;
  if (auto* audio = Audio()) audio->PlayAudClick();
  // The tag of the very node that was hit decides, so a card's collider has to carry it; a hit
  // without the tag is taken as cash.
  if (hit.CompareTag("CreditCard"))
    ChangeToCredit();
  else
    ChangeToCashBack();
}

void Checkout::ChangeToCredit() {
  payingByCard_ = true;
  // ShowCredit empties the panel's own text as well, so both copies of the typed amount start out
  // equal.
  creditInputValue.clear();
  if (auto* panel = CashPanel()) panel->ShowCredit();
  if (Customer* c = activeCustomer.get())
    if (auto* card = c->creditCard.get()) {
      if (auto* h = card->GetComponent<HighlightControl>()) h->SetHighLight(false);
      card->SetActive(false);
    }
  if (auto* screen = paymentScreen.get()) screen->ShowCreditPayment(totalPrice);
}

void Checkout::ChangeToCashBack() {
  payingByCard_ = false;
  if (auto* panel = CashPanel()) panel->ShowCashOut();
  if (Customer* c = activeCustomer.get())
    if (auto* money = c->cash.get()) {
      if (auto* h = money->GetComponent<HighlightControl>()) h->SetHighLight(false);
      money->SetActive(false);
    }
  givingCash = 0;
  reviceCash = GetReceiveCash(totalPrice);
  // A bill of 7.35 paid with 20 gives 12.65 of change. If the player owns only 10, OnCashBack
  // could not accept that much, so the sale becomes 7.35 received and 0 change.
  changeCash = Round2(reviceCash - totalPrice);
  // Change the player cannot hand back: the customer pays the bill exactly.
  if (changeCash > PlayerDataPref::userData().money) {
    changeCash = 0;
    reviceCash = totalPrice;
  }
  if (auto* screen = paymentScreen.get()) screen->ShowCashPayment(reviceCash, totalPrice, changeCash);
}

void Checkout::OnCreditNumberClick(const std::string& number) {
  // Keys outside a running card payment are ignored. The length limit is not applied here but by
  // the panel, before it passes the key on.
  if (state != STATE::PAY_BACK || !payingByCard_ || !activeCustomer) return;
  if (auto* audio = Audio()) audio->PlayAudClickNumber();
  if (number.empty()) {
    if (!creditInputValue.empty()) creditInputValue.pop_back();
  } else {
    creditInputValue += number;
  }
}

void Checkout::OnCheckCredit() {
  if (state != STATE::PAY_BACK || !payingByCard_ || !activeCustomer) return;
  // Text that cannot be read counts as 0, so it is refused unless the bill itself is 0.
  if (!Approximately(ParseAmount(creditInputValue), totalPrice)) {
    Refuse();
    return;
  }
  OnPayBackDone(Sale{SaleKind::Card, totalPrice, totalPrice});
}

void Checkout::CashOutOnClick(float number) {
  if (state != STATE::PAY_BACK || payingByCard_ || !activeCustomer) return;
  // Turns away zero, negative and infinite values, and the negated comparison catches NaN as well.
  if (!(number > 0) || !std::isfinite(number)) return;
  givingCash = Round2(givingCash + number);
  if (auto* screen = paymentScreen.get()) screen->SetGiving(givingCash);
  SpawnMoneyObject(number);
}

// Only shows the money: the amount is already counted, so a failed spawn does not change the sum
// given.
void Checkout::SpawnMoneyObject(float value) {
  PoolingController* pool = PoolingController::Instance();
  engine::SceneNode* parent = moneyParent ? moneyParent.get() : &node();
  MoneyObject* money = pool ? pool->SpawnMoneyObject(value, parent->position(), parent->rotation(), parent) : nullptr;
  if (!money) return;
  moneyObjects.emplace_back(money);
  // A value of 1 plays the money sound, 0.5 the coin.
  if (auto* audio = Audio()) value >= 0.8f ? audio->PlayMoney() : audio->PlayCoin();
  engine::SceneNode& n = money->node();
  n.SetLocalPosition({0.2f, 0.818f, 0});
  n.SetActive(true);
  auto& rng = CurrentEngine().random();
  const float x = rng.Range(-0.5f, -0.4f);
  const float z = rng.Range(0.7f, 0.85f);
  TweenHelper::TweenMoveTime(n, {x, 0.818f, z}, 0.3f, true);
  TweenHelper::TweenRotate(n, {-90, rng.Range(0.0f, 180.0f), -180}, 0.3f, engine::RotateMode::Fast, true);
}

// The sum and the pile are cleared together, or the money on the counter would no longer match the
// screen.
void Checkout::OnResetCashBack() {
  if (state != STATE::PAY_BACK || payingByCard_ || !activeCustomer) return;
  givingCash = 0;
  if (auto* screen = paymentScreen.get()) screen->SetGiving(0);
  ClearMoney();
}

void Checkout::OnCashBack() {
  if (state != STATE::PAY_BACK || payingByCard_ || !activeCustomer) return;
  UserData& user = PlayerDataPref::userData();
  // With 20 received for a bill of 7.35, giving 12 is refused as it is below 12.65. Giving 13
  // passes if the player owns that much, and 20 - 13 = 7 is booked as earned.
  if (!(givingCash >= changeCash && user.money >= givingCash)) {
    Refuse();
    return;
  }
  // Too much change is accepted: the player then earns less than the bill.
  OnPayBackDone(Sale{SaleKind::Cash, totalPrice, reviceCash - givingCash});
}

void Checkout::OnPayBackDone(const Sale& sale) {
  SaleBooking::Of(engine()).Book(sale);
  if (auto* tutorial = TutorialManager::instance()) tutorial->PerformCheckout();
  if (auto* panel = CashPanel()) panel->ResetAll();
  if (auto* hud = Buttons()) hud->ActiveBtnLeaveCheckout(true);
  if (auto* audio = Audio()) audio->PlayAudCheckOutSuccess();
  Reset();
  // Left set, the flag would start an empty automatic sale, and keep a cashier hired later from
  // ever leaving.
  isReadyCheckout = false;
  // The player stays at the counter, ready to scan for the next customer.
  state = STATE::GET_PRODUCT;
  const engine::Ref<Customer> served = activeCustomer;
  // The served customer has to be out of the list before GetNextCustomer reads the front, or it
  // would be picked again.
  RemoveCustomer(served.get());
  if (Customer* c = served.get()) c->EndShopping();
  GetNextCustomer();
  ClearMoney();
  if (auto* hud = Buttons()) hud->ActiveBtnLeaveCheckout(true);
}

// Gives the scanned products to the pool and clears the bill, so the total has to be read before
// this runs. Products still waiting, the money on the counter and the line are left alone.
void Checkout::Reset() {
  PoolingController* pool = PoolingController::Instance();
  for (const auto& r : productItemList)
    if (ProductItem* item = r.get()) {
      // A flight to the bag still running would move the unit after it has been reused.
      engine().tweens().KillTarget(&item->node());
      if (pool) pool->RemoveProduct(item);
      EconomyAudit::Current().UnitsSold(1);
    }
  productItemList.clear();
  if (auto* screen = paymentScreen.get()) screen->ResetAll();
  creditInputValue.clear();
  totalPrice = 0;
}

// Does not touch givingCash; OnResetCashBack and ChangeToCashBack set that to 0.
void Checkout::ClearMoney() {
  PoolingController* pool = PoolingController::Instance();
  for (const auto& r : moneyObjects)
    if (MoneyObject* money = r.get()) {
      engine().tweens().KillTarget(&money->node());
      if (pool) pool->RemoveMoneyObject(money);
    }
  moneyObjects.clear();
}

void Checkout::OnDisable() {
  // Routines stop with the component; a sale cut off this way must not block the next one.
  autoRunning_ = false;
}

// ---- A hired cashier ------------------------------------------------------------------------------

void Checkout::StartAuto() {
  // autoRunning_ admits one routine at a time, so repeated calls during a sale do nothing.
  if (state != STATE::AUTO || !isReadyCheckout || autoRunning_) return;
  // The counter is taken when the cashier is hired; its sales wait until it stands behind it.
  if (const Business* cashier = CurrentCashier.get(); cashier && cashier->state != Business::State::ConfirmCheckout)
    return;
  autoRunning_ = true;
  // A routine that did not start cannot lower the flag itself, and later sales would be blocked.
  if (!StartRoutine(AutoSaleRoutine())) autoRunning_ = false;
}

// Three products take 1.8 + 3 * 0.65 + 2 + 2 = 7.75 seconds. Objects may vanish during a wait, so
// the customer is kept as a reference and looked up again after it.
engine::Routine Checkout::AutoSaleRoutine() {
  co_await engine::WaitSeconds{1.8f};
  const engine::Ref<Customer> served = activeCustomer;
  // With nobody to serve, both flags are lowered so that a later call can start a sale.
  if (!served) {
    isReadyCheckout = false;
    autoRunning_ = false;
    co_return;
  }
  // A copy is walked because the list can change during the waits inside the loop.
  for (const auto& r : std::vector(waitingProduct)) {
    ProductItem* item = r.get();
    if (!item) continue;
    FlyToBag(*item, 0.4f);
    productItemList.emplace_back(item);
    totalPrice = Round2(totalPrice + TagPrice(*item));
    if (auto* screen = paymentScreen.get()) screen->SetBill(totalPrice);
    // Longer than the 0.4 second flight, so one product lands before the next one leaves.
    co_await engine::WaitSeconds{0.65f};
  }
  waitingProduct.clear();
  if (Customer* c = served.get()) c->HandMoney();
  co_await engine::WaitSeconds{2};
  if (Customer* c = served.get()) {
    if (auto* card = c->creditCard.get()) card->SetActive(false);
    if (auto* money = c->cash.get()) money->SetActive(false);
    c->HandMoneyEnd();
  }
  co_await engine::WaitSeconds{2};
  // Comes before Reset, which zeroes the total. The sale is booked even if the customer has
  // vanished in the meantime; only the steps on the customer are skipped.
  SaleBooking::Of(engine()).Book(Sale{SaleKind::Cashier, totalPrice, totalPrice});
  if (auto* panel = CashPanel()) panel->ResetAll();
  Reset();
  RemoveCustomer(served.get());
  if (Customer* c = served.get()) c->EndShopping();
  GetNextCustomer();
  ClearMoney();
  // The flag has to be raised again before StartAuto begins another sale.
  isReadyCheckout = false;
  autoRunning_ = false;
}

}  // namespace Game::Scripts::GamePlay
