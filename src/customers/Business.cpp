/*
 * Walks a cashier character between its start point, its waiting spot and its counter, and runs
 * down its shift. FixedUpdate drives it: it turns the character along its path and, within
 * kArrival of the target, calls StopAgent, which acts on the state. Waiting turns to the store's
 * face target, Checkout becomes ConfirmCheckout, and Back ends in the pool. Both kinds of hire go
 * through MoveCheckoutTable, which takes the counter, and OnMoveBack gives it up again.
 */
#include "src/customers/Business.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenEngine.h"
#include "src/core/CashierData.h"
#include "src/core/CashierSOData.h"
#include "src/core/DayClock.h"
#include "src/core/GameDataManager.h"
#include "src/core/SpeedBoost.h"
#include "src/customers/BusinessController.h"
#include "src/customers/Checkout.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/StoreStatus.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::GamePlay {

namespace {

// Height is left out, so a target node set above or below the floor can still be reached: from (0,
// 0, 0) to (3, 9, 4) is 5.
float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

GameDataManager* Data() {
  return GameDataManager::Current();
}

// A missing sign counts as closed, and the shift does not run down.
bool StoreOpen() {
  const StoreStatus* sign = StoreStatus::Current();
  return sign && sign->status == StoreStatus::STATUS::OPEN;
}

float GameSpeed() {
  return SpeedBoost::GameSpeed();
}

}  // namespace

void Business::Awake() {
  if (!agent) agent = GetComponent<engine::NavMeshAgent>();
  if (!animator) animator = node().GetComponentInChildren<engine::Animator>(true);
  if (!hl) hl = GetComponent<HighlightControl>();
}

void Business::SyncAnimatorSpeed() {
  if (auto* a = animator.get(); a && agent) a->speed = agent->speed;
}

void Business::WalkTo(engine::SceneNode* target) {
  engine::NavMeshAgent* a = agent.get();
  if (!a || !target) return;
  a->isStopped = false;
  a->SetDestination(target->position());
}

void Business::Init(engine::SceneNode* aStartPos, int aEndPos, BusinessController* aController) {
  startPos = aStartPos;
  endPos = aEndPos;
  controller = aController;
  // A pooled character's agent was switched off while it waited off the mesh.
  if (engine::NavMeshAgent* a = agent.get()) {
    if (!a->enabled()) a->SetEnabled(true);
    if (aStartPos) a->Warp(aStartPos->position());
  }
  SyncAnimatorSpeed();
  state = State::Waiting;
  // A restored cashier comes with -1, gets no target here and is sent on by ActiveDataCashier.
  EndPosCashier* spot = aController ? aController->Spot(aEndPos) : nullptr;
  currentTarget = spot ? spot->pos : engine::Ref<engine::SceneNode>();
  if (currentTarget) WalkTo(currentTarget.get());
}

engine::NavMeshAgent* Business::Agent() const {
  return agent.get();
}

// The state is Waiting from the moment Init sends the character off; the stopped agent tells that
// it has arrived.
bool Business::IsWaitingToHire() const {
  return state == State::Waiting && agent && agent->isStopped && isActiveAndEnabled();
}

void Business::ReleaseSpot() {
  if (BusinessController* c = controller.get())
    if (EndPosCashier* spot = c->Spot(endPos)) spot->active = false;
  // With -1 a second call finds no spot, so a cashier going home cannot free the one that the next
  // candidate has taken since.
  endPos = -1;
}

void Business::ActiveNewCashier(Checkout* checkout) {
  if (!checkout || state != State::Waiting || !dataSO) return;
  GameDataManager* data = Data();
  if (!data) return;
  // The work time offered is the one hired; a record left for this persona is taken over.
  cashierData = data->AddCashierData(CashierData{dataSO->cashierName, maxTime, checkout->id});
  // Both fields are written again because the record returned may be the older one, with its own
  // time and counter.
  cashierData->timeLeft = maxTime;
  cashierData->checkoutTableId = checkout->id;
  MoveCheckoutTable(checkout);
}

void Business::ActiveDataCashier(Checkout* checkout) {
  GameDataManager* data = Data();
  if (!checkout || !cashierData || !data) return;
  cashierData = data->AddCashierData(*cashierData);
  MoveCheckoutTable(checkout);
}

void Business::MoveCheckoutTable(Checkout* checkout) {
  state = State::Checkout;
  active = true;
  if (auto* h = hl.get()) h->SetHighLight(false);
  if (auto* a = agent.get()) a->isStopped = false;
  SyncAnimatorSpeed();
  checkoutTable = checkout;
  checkout->CurrentCashier = this;
  // Taken at once, so neither the player nor another hire can have it meanwhile.
  checkout->state = Checkout::STATE::AUTO;
  currentTarget = checkout->businessPoint;
  WalkTo(currentTarget.get());
  // The spot no longer waits for anyone: the next candidate may stand there.
  ReleaseSpot();
  BusinessController* c = controller.get();
  if (!c) return;
  // Leaves the list before GoBackAll, which would otherwise send this cashier home with the
  // candidates.
  c->RemoveBusiness(this);
  MyStore* store = MyStore::Current();
  if (store && store->CheckAnyCheckoutActive())
    c->CheckSpawn();
  else
    c->GoBackAll();
}

// Serves a cashier whose shift is over and a candidate no longer needed. A candidate has no
// counter or record to give up, and it keeps its spot and its place in the controller's list until
// StopAgent sees it home.
void Business::OnMoveBack() {
  if (auto* a = agent.get()) a->isStopped = false;
  active = false;
  if (auto* h = hl.get()) h->SetHighLight(false);
  currentTarget = startPos;
  if (Checkout* c = checkoutTable.get()) {
    if (c->state == Checkout::STATE::AUTO) c->state = Checkout::STATE::NONE;
    // The character goes back to the pool and may come again as someone else's candidate.
    if (c->CurrentCashier.get() == this) c->CurrentCashier.reset();
  }
  WalkTo(startPos.get());
  checkoutTable.reset();
  SyncAnimatorSpeed();
  state = State::Back;
  if (cashierData)
    if (GameDataManager* data = Data()) data->RemoveCashier(cashierData.get());
  cashierData.reset();
}

void Business::StopAgent() {
  SyncAnimatorSpeed();
  // Without a target FixedUpdate does not see the same arrival again, so a walk ends here once.
  currentTarget.reset();
  if (engine::NavMeshAgent* a = agent.get()) {
    a->ResetPath();
    a->isStopped = true;
  }
  switch (state) {
    case State::Waiting: {
      MyStore* store = MyStore::Current();
      engine::SceneNode* face = store ? store->faceTarget.get() : nullptr;
      if (!face) break;
      engine::Vec3 dir = face->position() - node().position();
      dir.y = 0;
      if (glm::length(dir) > 1e-4f) node().SetRotation(engine::LookRotation(dir));
      break;
    }
    case State::Checkout: {
      // The shift counts from this state on, so the walk to the counter costs no work time.
      state = State::ConfirmCheckout;
      Tern_Library::Common::TweenHelper::TweenRotate(node(), {0, kWorkYaw, 0}, 0.2f);
      Checkout* c = checkoutTable.get();
      if (!c) break;
      if (auto* wave = c->blockWave.get()) wave->SetActive(true);
      // A customer may already be waiting with its products down.
      c->StartAuto();
      break;
    }
    case State::Back: {
      // Must come before ResetForPool, which sets `endPos` to -1 without freeing the spot.
      ReleaseSpot();
      checkoutTable.reset();
      BusinessController* c = controller.get();
      if (c) c->RemoveBusiness(this);
      // Back in the pool first, so a new candidate can be this very character again.
      if (PoolingController* pool = PoolingController::Instance())
        pool->RemoveBusiness(this);
      else
        ResetForPool();
      if (c) c->CheckSpawn();
      break;
    }
    case State::ConfirmCheckout:
    case State::None:
      break;
  }
}

void Business::FixedUpdate() {
  engine::NavMeshAgent* a = agent.get();
  if (!a || !a->isActiveAndEnabled()) return;
  const float dt = time().deltaTime();
  if (auto* anim = animator.get()) anim->SetFloat("Speed", a->isStopped ? 0.0f : a->speed);
  if (!a->isStopped) {
    engine::Vec3 dir = a->steeringTarget() - node().position();
    dir.y = 0;
    if (glm::length(dir) > 1e-4f) {
      // With a step of 0.02 s and a game speed of 1 the character makes up 0.2 of the remaining
      // turn per step; from a speed of 5 on the clamp holds it at 1, so it does not turn past its
      // goal.
      const float t = std::clamp(dt * 10.0f * GameSpeed(), 0.0f, 1.0f);
      node().SetRotation(glm::slerp(node().rotation(), engine::LookRotation(dir), t));
    }
  }
  if (engine::SceneNode* target = currentTarget.get();
      target && state != State::None && FlatDistance(node().position(), target->position()) < kArrival) {
    StopAgent();
    if (state == State::None) return;  // gone back to its pool
  }
  // Only time behind the counter with the store open counts as work.
  if (state == State::ConfirmCheckout && cashierData && StoreOpen()) {
    const DayClock* clock = DayClock::Current();
    const float rate = clock ? clock->HoursPerSecond() : 0.0f;
    // At 0.1 hours per second a shift of 2 hours lasts 20 seconds; without a clock the rate is 0
    // and the shift does not run down.
    cashierData->timeLeft -= dt * rate;
  }
  if (active && cashierData && cashierData->timeLeft <= 0) {
    const Checkout* c = checkoutTable.get();
    // The sale in hand is finished first.
    if (!c || (!c->isReadyCheckout && !c->autoSaleRunning())) OnMoveBack();
  }
}

void Business::ResetForPool() {
  // Ends the 0.2 s turn to the work yaw, which could otherwise go on turning the parked character.
  engine().tweens().KillTarget(&node());
  if (auto* h = hl.get()) h->SetHighLight(false);
  state = State::None;
  active = false;
  currentTarget.reset();
  checkoutTable.reset();
  cashierData.reset();
  endPos = -1;
  maxTime = 0;
  price = 0;
  // Parked off the mesh, the agent would only complain; it joins again at the next start.
  if (auto* a = agent.get()) a->SetEnabled(false);
}

}  // namespace Game::Scripts::GamePlay
