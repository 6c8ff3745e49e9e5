#pragma once
// The screen on a checkout counter: the bill, then the card total or the cash received, due
// and given back.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts::GamePlay {

class PaymentScreen : public engine::Component {
 public:
  engine::Ref<engine::SceneNode> bill;
  engine::Ref<engine::SceneNode> cashPayment;
  engine::Ref<engine::SceneNode> creditPayment;
  engine::Ref<engine::Label> billTotal;
  engine::Ref<engine::Label> cashReceived;
  engine::Ref<engine::Label> cashTotal;
  engine::Ref<engine::Label> cashChange;
  engine::Ref<engine::Label> cashGiving;
  engine::Ref<engine::Label> creditTotal;
  /// Change due in the cash payment shown.
  float currentChange = 0;

  /// Hides the three panels, then shows `panel`.
  void ShowAny(engine::SceneNode* panel);
  /// The bill panel at $0.00.
  void ResetAll();
  void SetBill(float price);
  void ShowCreditPayment(float total);
  void ShowCashPayment(float received, float total, float change);
  /// The change laid out, green once it covers the change due and the player can afford it.
  void SetGiving(float money);

  template <class V>
  void VisitFields(V& v) {
    v("bill", bill);
    v("cashPayment", cashPayment);
    v("creditPayment", creditPayment);
    v("billTotal", billTotal);
    v("cashReceived", cashReceived);
    v("cashTotal", cashTotal);
    v("cashChange", cashChange);
    v("cashGiving", cashGiving);
    v("creditTotal", creditTotal);
  }
};

}  // namespace Game::Scripts::GamePlay
