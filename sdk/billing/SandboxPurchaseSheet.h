#pragma once
// The sandbox store's purchase sheet in the window: a confirmation labelled as a test purchase,
// with the product, its price and that no money is charged, and one button per test payment
// (a card that pays, a slow card that pays or is declined later, a declined card, a lost
// connection) besides Cancel. It draws above everything and goes away with the answer.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "sdk/billing/SandboxBilling.h"

namespace engine {
class Label;
}

namespace sdk {

class SandboxPurchaseSheet : public engine::Component {
 public:
  static constexpr const char* kTemplate = "SandboxPurchaseSheet";

  engine::Ref<engine::Label> productTitle;
  engine::Ref<engine::Label> productPrice;

  /// The confirmation the sandbox store asks for each purchase: this sheet, shown over the scene.
  static SandboxBilling::Confirmation Confirmation(engine::Engine& engine);
  /// Registers the sheet's component type and its buttons' methods.
  static void Register();

  void Approve() { Answer(SandboxAnswer::Approve); }
  void SlowApprove() { Answer(SandboxAnswer::PendingThenApprove); }
  void SlowDecline() { Answer(SandboxAnswer::PendingThenDecline); }
  void Decline() { Answer(SandboxAnswer::Decline); }
  void NetworkError() { Answer(SandboxAnswer::NetworkError); }
  void Cancel() { Answer(SandboxAnswer::Cancel); }
  /// A sheet destroyed unanswered (the scene going away) cancels its purchase.
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("productTitle", productTitle);
    v("productPrice", productPrice);
  }

 private:
  void Answer(SandboxAnswer answer);
  std::function<void(SandboxAnswer)> answer_;
};

}  // namespace sdk
