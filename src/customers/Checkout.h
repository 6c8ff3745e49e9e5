#pragma once
// A checkout counter: the line of paying customers, the products laid on the counter, and the
// sale, run by the player (scanning with taps, then the card keypad or the cash drawer) or, in
// the AUTO state, by a hired cashier on timers.
//
// What a hired cashier needs: on hiring set `CurrentCashier` and `state` = AUTO; on arriving at
// `businessPoint` show `blockWave` and call StartAuto() (a customer may already be waiting);
// leave only while `isReadyCheckout` is clear (no sale in hand), setting `state` = NONE.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/customers/SaleBooking.h"

namespace Game::Scripts::GamePlay {

class Business;
class Customer;
class HighlightControl;
class MoneyObject;
class PaymentScreen;
class ProductItem;

class Checkout : public engine::Component {
 public:
  enum class STATE : int { NONE = 0, GET_PRODUCT = 1, GET_CASH = 2, PAY_BACK = 3, AUTO = 4 };

  /// A line holding this many customers takes no more.
  static constexpr int kMaxLine = 6;
  /// Distance between places in the line.
  static constexpr float kPlaceSpacing = 0.7f;
  /// Length of the tap rays, from the main camera.
  static constexpr float kTapDistance = 10;
  /// The denominations customers pay cash with.
  static constexpr float kBanknotes[] = {1, 5, 10, 20, 50};

  // Designer-set.
  int id = 0;
  /// Where the first customer in line stands; the line runs along its forward axis.
  engine::Ref<engine::SceneNode> waitingPoint;
  /// Where the player (or a cashier) stands behind the counter; customers face it.
  engine::Ref<engine::SceneNode> playerPoint;
  /// Where a hired cashier walks to.
  engine::Ref<engine::SceneNode> businessPoint;
  engine::Ref<HighlightControl> hightlightControl;
  /// The counter surface; products laid down become its children.
  engine::Ref<engine::SceneNode> itemPos;
  /// Where the player steps to when leaving the counter.
  engine::Ref<engine::SceneNode> posLeaveCheckout;
  /// The cash drawer area where change is laid.
  engine::Ref<engine::SceneNode> moneyParent;
  /// Scanned products fly into it.
  engine::Ref<engine::SceneNode> shoppingBag;
  /// Shown while a hired cashier holds the counter.
  engine::Ref<engine::SceneNode> blockWave;
  engine::Ref<PaymentScreen> paymentScreen;

  STATE state = STATE::NONE;
  /// The line; the first is being served.
  std::vector<engine::Ref<Customer>> customerList;
  /// Products scanned in the current sale.
  std::vector<engine::Ref<ProductItem>> productItemList;
  /// Products on the counter not yet scanned.
  std::vector<engine::Ref<ProductItem>> waitingProduct;
  /// Banknotes and coins laid out as change.
  std::vector<engine::Ref<MoneyObject>> moneyObjects;
  /// A customer has laid its products down; cleared at the end of an automatic sale.
  bool isReadyCheckout = false;
  engine::Ref<Customer> activeCustomer;
  float totalPrice = 0;
  /// What the customer hands over in cash.
  float reviceCash = 0;
  /// Change laid out so far.
  float givingCash = 0;
  /// Change due.
  float changeCash = 0;
  /// Digits typed on the card keypad.
  std::string creditInputValue;
  /// The hired cashier assigned, if any.
  engine::Ref<Business> CurrentCashier;

  // The player at the counter.
  void EnterCheckOut();
  /// Ignored while part of the current sale is scanned (the leave button is not offered then).
  void LeaveCheckOut();
  /// A keypad key: a digit or point is appended, the empty key deletes the last character.
  void OnCreditNumberClick(const std::string& number);
  /// Confirms the typed card amount.
  void OnCheckCredit();
  /// Lays out one banknote or coin of `number` dollars as change.
  void CashOutOnClick(float number);
  /// Takes the laid-out change back.
  void OnResetCashBack();
  /// Confirms the change laid out.
  void OnCashBack();

  // The line.
  void AddCustomer(Customer* customer);
  void RemoveCustomer(Customer* customer);
  bool IsBuyingCustomer(Customer* customer);
  /// The customer's place: 0.7 units per place along the waiting point's forward axis; the
  /// origin for a customer not in line.
  engine::Vec3 GetCustomerPosition(Customer* customer);
  /// The first of the line is served next; everyone moves up.
  void GetNextCustomer();
  int LineLength();
  /// `customer`, standing at its place, takes the place ahead from a customer still walking
  /// there from farther away: a stopped customer does not step aside, so the one behind could
  /// never get past it. True when the places were swapped.
  bool LetAhead(Customer* customer);

  /// A product is laid on the counter.
  void AddWaitingProduct(ProductItem* item);
  /// Collider and green outline of every product on the counter.
  void ActiveHighlightWaitingItem(bool on);
  /// Starts an automatic sale when the counter is AUTO, a customer is ready, none runs and the
  /// hired cashier (if any is assigned) stands behind the counter.
  void StartAuto();
  bool autoSaleRunning() const { return autoRunning_; }

  /// What a customer hands over for a bill of `total`: exactly the bill 11 times in 100,
  /// otherwise banknotes of {1, 5, 10, 20, 50} as described by the cash rule.
  static float GetReceiveCash(float total);
  /// Card amounts and the bill are compared with the engine's float tolerance.
  static bool Approximately(float a, float b);
  /// Keypad text as a number: digits with at most one point; anything else is 0.
  static float ParseAmount(const std::string& text);

  int ID() const { return id; }
  engine::SceneNode* WaitingPoint() const { return waitingPoint.get(); }
  engine::SceneNode* PlayerPoint() const { return playerPoint.get(); }
  engine::SceneNode* BusinessPoint() const { return businessPoint.get(); }
  const std::vector<engine::Ref<Customer>>& CustomerList() const { return customerList; }
  engine::SceneNode* BlockWave() const { return blockWave.get(); }

  void Update() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("waitingPoint", waitingPoint);
    v("playerPoint", playerPoint);
    v("businessPoint", businessPoint);
    v("hightlightControl", hightlightControl);
    v("itemPos", itemPos);
    v("posLeaveCheckout", posLeaveCheckout);
    v("moneyParent", moneyParent);
    v("shoppingBag", shoppingBag);
    v("blockWave", blockWave);
    v("paymentScreen", paymentScreen);
  }

 private:
  bool PlayerState() const;
  void HandleTap();
  void ScanItem(ProductItem* item);
  void TakePayment(engine::SceneNode& hit);
  void ChangeToCredit();
  void ChangeToCashBack();
  void SpawnMoneyObject(float value);
  void OnPayBackDone(const Sale& sale);
  void Reset();
  void ClearMoney();
  void Refuse();
  void FlyToBag(ProductItem& item, float duration);
  void Prune();
  engine::Routine EntryRoutine();
  engine::Routine AutoSaleRoutine();

  bool autoRunning_ = false;
  bool payingByCard_ = false;
};

}  // namespace Game::Scripts::GamePlay
