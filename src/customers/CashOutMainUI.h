#pragma once
// The cash-register panel of the HUD: the card keypad and the cash drawer, forwarding every key
// to the checkout the player stands at.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts::GamePlay {
class Checkout;
}

namespace Game::Scripts::MainUI {

class CashOutMainUI : public engine::Component {
 public:
  /// The keypad passes a key on only while the typed amount is at most this long.
  static constexpr size_t kMaxTypedBeforeKey = 6;

  /// Card keypad.
  engine::Ref<engine::SceneNode> objCredit;
  /// Cash drawer.
  engine::Ref<engine::SceneNode> objCash;
  engine::Ref<engine::Label> txtTotalCredit;
  /// The typed card amount.
  std::string currentCreditStr;

  /// Reset, then the keypad; the leave-checkout button is hidden.
  void ShowCredit();
  /// Reset, then the drawer; the leave-checkout button is hidden.
  void ShowCashOut();
  /// Both hidden, the typed amount emptied.
  void ResetAll();
  /// A keypad key: a digit or point, or the empty delete key.
  void OnCreditNumber(const std::string& number);
  void CreditOk();
  /// A drawer button of `number` dollars.
  void CashOutClick(float number);
  void CashOk();
  void CashReset();

  /// The checkout the player stands at, or null.
  static GamePlay::Checkout* PlayerCheckout();

  void Awake() override;

  template <class V>
  void VisitFields(V& v) {
    v("objCredit", objCredit);
    v("objCash", objCash);
    v("txtTotalCredit", txtTotalCredit);
  }

 private:
  void ShowTyped();
};

}  // namespace Game::Scripts::MainUI
