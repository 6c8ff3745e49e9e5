#pragma once
// A cashier candidate or hired cashier: walks from its start point to a waiting spot, waits to
// be hired, walks to its counter and runs the counter's automatic sales while its work time
// lasts, then finishes the sale in hand and walks back to go home to its pool.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/CashierSOData.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace Game::Scripts {
struct CashierData;
}

namespace Game::Scripts::GamePlay {

class BusinessController;
class Checkout;
class HighlightControl;

class Business : public engine::Component {
 public:
  enum class State : int { Waiting = 0, Checkout = 1, Back = 2, ConfirmCheckout = 3, None = 4 };

  /// Distance at which a target counts as reached.
  static constexpr float kArrival = 0.5f;
  /// The world yaw a cashier works at, facing over its counter.
  static constexpr float kWorkYaw = 210;

  // Designer-set.
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<HighlightControl> hl;
  const CashierSOData* dataSO = nullptr;
  /// Not read by any behaviour.
  float speedBase = 0;

  State state = State::None;
  /// The saved record while hired; none for a candidate.
  std::shared_ptr<CashierData> cashierData;
  engine::Ref<BusinessController> controller;
  engine::Ref<engine::SceneNode> startPos;
  /// Index in the controller's randomEndPos of the waiting spot held, or -1; a hired cashier
  /// gives its spot up for the next candidate.
  int endPos = -1;
  engine::Ref<engine::SceneNode> currentTarget;
  engine::Ref<Checkout> checkoutTable;
  /// Day-clock hours of work offered.
  float maxTime = 0;
  /// Hiring price; 0 means hiring after a rewarded video.
  float price = 0;
  /// From hiring until the cashier leaves.
  bool active = false;

  /// Starts a character from `aStartPos` towards `aEndPos` (none: it stands until sent on).
  void Init(engine::SceneNode* aStartPos, int aEndPos, BusinessController* aController);
  /// Hires this candidate for `checkout` for `maxTime` hours.
  void ActiveNewCashier(Checkout* checkout);
  /// Sends a restored cashier, its record already in `cashierData`, to `checkout`.
  void ActiveDataCashier(Checkout* checkout);
  /// Walks back to the start point; a hired cashier gives up its counter and its record.
  void OnMoveBack();
  /// Puts the character back in its idle, pooled state.
  void ResetForPool();

  State CurrentState() const { return state; }
  engine::NavMeshAgent* Agent() const;
  const CashierSOData* CashierSoData() const { return dataSO; }
  /// A candidate standing at its spot, ready to be hired.
  bool IsWaitingToHire() const;

  void Awake() override;
  void FixedUpdate() override;

  template <class V>
  void VisitFields(V& v) {
    v("animator", animator);
    v("agent", agent);
    v("hl", hl);
    v("dataSO", dataSO);
    v("speedBase", speedBase);
  }

 private:
  void WalkTo(engine::SceneNode* target);
  void StopAgent();
  void MoveCheckoutTable(Checkout* checkout);
  void SyncAnimatorSpeed();
  void ReleaseSpot();
};

}  // namespace Game::Scripts::GamePlay
