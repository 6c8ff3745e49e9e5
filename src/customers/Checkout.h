#pragma once
// A checkout counter.
//
// Unfinished: customers' queue, scanning, card and cash payment and the hired cashier come with
// the checkout work. What exists: the counter's identity, state and points, and the player taking
// and leaving the counter.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class Checkout : public engine::Component {
 public:
  enum class STATE : int { NONE = 0, GET_PRODUCT = 1, GET_CASH = 2, PAY_BACK = 3, AUTO = 4 };

  int id = 0;
  STATE state = STATE::NONE;
  /// Where the first customer in line stands; the line runs along its forward axis.
  engine::Ref<engine::SceneNode> waitingPoint;
  /// Where the player (or a cashier) stands behind the counter.
  engine::Ref<engine::SceneNode> playerPoint;
  /// Where a hired cashier walks to.
  engine::Ref<engine::SceneNode> businessPoint;
  /// Where the player steps to when leaving the counter.
  engine::Ref<engine::SceneNode> posLeaveCheckout;
  /// Change laid out by the player.
  float givingCash = 0;

  /// The player takes the counter.
  void EnterCheckOut();
  /// The player leaves the counter.
  void LeaveCheckOut();
  /// Confirms the change laid out; only while a customer waits for change.
  void OnCashBack();
  /// Takes the laid-out change back.
  void OnResetCashBack();

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("waitingPoint", waitingPoint);
    v("playerPoint", playerPoint);
    v("businessPoint", businessPoint);
    v("posLeaveCheckout", posLeaveCheckout);
  }
};

}  // namespace Game::Scripts::GamePlay
