/*
 * Drives one pooled shopper through a state machine: LateUpdate dispatches on `status` each frame,
 * while coroutines and animation callbacks handle the steps that wait on a clip. Init or Setup
 * chooses the waypoints, Begin clears what the previous use left behind, and WalkTo sets the agent
 * moving. Going into the store leaves `index` and `targetPoint` untouched, so after a sale or an
 * empty-handed visit the customer resumes at the waypoint where it turned off. Products stay in
 * `listBuyItems` until HandOverRoutine gives them to the counter, or RemoveCustomer returns them
 * to their pool. Delayed steps test `status` again before acting, because the visit may have ended
 * in the meantime.
 */
#include "src/customers/Customer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenEngine.h"
#include "src/core/CommonHelper.h"
#include "src/core/CurrentEngine.h"
#include "src/core/DayClock.h"
#include "src/core/EconomyAudit.h"
#include "src/core/SpeedBoost.h"
#include "src/customers/Checkout.h"
#include "src/customers/CustomerAnimSuppport.h"
#include "src/customers/CustomerController.h"
#include "src/customers/ShopInteractionPoint.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/FloorPlayer.h"
#include "src/floor/HighlightControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay {

namespace {

// Height is ignored, so a waypoint or queue place set above or below the customer's feet can still
// count as reached.
float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

void Show(const engine::Ref<engine::SceneNode>& n, bool on) {
  if (auto* node = n.get()) node->SetActive(on);
}

void Outline(const engine::Ref<engine::SceneNode>& n, bool on) {
  if (auto* node = n.get())
    if (auto* h = node->GetComponent<HighlightControl>()) h->SetHighLight(on);
}

}  // namespace

float Customer::GameSpeed() {
  return SpeedBoost::GameSpeed();
}

int Customer::GetProductNumber() {
  auto& rng = CurrentEngine().random();
  // The integer Range excludes its upper bound, so the line below gives 1 to 4 and 5 comes only
  // from this branch.
  if (rng.Value() < 0.1f || TutorialManager::currentStep() < 13) return 5;
  return rng.Range(1, 5);
}

// Each bound belongs to the class above it: a product at exactly 0.5 is MEDIUM and one at exactly
// 1.5 is HIGH.
Customer::BUY_POSITION Customer::BuyPositionOf(float y) {
  if (y < 0.5f) return BUY_POSITION::LOW;
  if (y < 1.5f) return BUY_POSITION::MEDIUM;
  return BUY_POSITION::HIGH;
}

engine::SceneNode* Customer::Hand() const {
  engine::SceneNode* card = creditCard.get();
  return card && card->parent() ? card->parent() : &node();
}

void Customer::Awake() {
  if (!agent) agent = GetComponent<engine::NavMeshAgent>();
  if (!anim) anim = node().GetComponentInChildren<engine::Animator>(true);
}

// A pooled customer passes here at every start, so the relay is added only if the model does not
// have one yet. Without it the clips could not report back to OnHoldItem, OnReleaseItem and
// OnEndShopingAnimation.
void Customer::EnsureAnimRelay() {
  engine::Animator* a = anim.get();
  if (a && !a->GetComponent<CustomerAnimSuppport>()) a->node().AddComponent<CustomerAnimSuppport>();
}

void Customer::SetTrigger(const char* name) {
  if (auto* a = anim.get()) a->SetTrigger(name);
}

void Customer::SetBool(const char* name, bool value) {
  if (auto* a = anim.get()) a->SetBool(name, value);
}

void Customer::WalkTo(const engine::Vec3& target) {
  if (auto* a = agent.get()) {
    a->isStopped = false;
    a->SetDestination(target);
  }
}

void Customer::StopAgent() {
  if (auto* a = agent.get()) a->isStopped = true;
}

// Must run before the first WalkTo of a new use, since the agent may still be disabled from
// RemoveCustomer. It drops the references to the old spot and counter without telling them;
// leaving the spot's queue is done by RemoveCustomer.
void Customer::Begin(const engine::Vec3& at) {
  // A pooled customer's agent was switched off while it waited off the mesh; it joins the
  // crowd again where it starts.
  node().SetPosition(at);
  if (auto* a = agent.get()) {
    if (!a->enabled()) a->SetEnabled(true);
    a->Warp(at);
  }
  status = STATUS::WALKING_AROUND;
  currentBuyPosition = BUY_POSITION::NONE;
  listBuyItems.clear();
  shopPoint.reset();
  checkoutTable.reset();
  productNumber = 0;
  Show(bag, false);
  Show(creditCard, false);
  Show(cash, false);
  SetBool("Handing Money", false);
  EnsureAnimRelay();
}

void Customer::Init() {
  auto& rng = CurrentEngine().random();
  points.clear();
  index = 0;
  // Range(1, 6) yields 1 to 5, so about four customers in five may shop. The rest get the separate
  // `point3` path and are turned down by CheckStore.
  canBuy = rng.Range(1, 6) != 5;
  if (CustomerController* controller = CustomerController::instance) {
    if (canBuy) {
      const int path = rng.Range(0, 3);
      points = path == 0 ? controller->points : path == 1 ? controller->points1 : controller->points2;
    } else {
      points = controller->point3;
    }
  }
  if (rng.Range(0, 2) == 0) std::reverse(points.begin(), points.end());
  // Empty waypoints are dropped before the count, so the two entries used below are known to
  // exist. With no controller the list is empty and the customer is removed here too.
  std::erase_if(points, [](const engine::Ref<engine::SceneNode>& p) { return !p; });
  if (points.size() < 2) {
    engine::LogError("customer {}: its path has fewer than two waypoints", node().name());
    RemoveCustomer();
    return;
  }
  // The customer starts on waypoint 0 and walks toward waypoint 1.
  index = 1;
  currentPoint = points[0];
  targetPoint = points[1];
  Begin(points[0]->position());
  WalkTo(targetPoint->position());
  isDropTrash = true;
  dropTrashTime = rng.Range(3.0f, 7.0f);
}

// Start and first target are the same point, so Advance finds it reached on the first frame. With
// four waypoints, index 2 is the last but one and CheckStore can send the customer in at once.
void Customer::Setup(const std::vector<engine::Ref<engine::SceneNode>>& pos) {
  auto& rng = CurrentEngine().random();
  if (pos.size() < 3 || !pos[0] || !pos[2]) {
    engine::LogError("customer {}: a tutorial path needs three waypoints", node().name());
    RemoveCustomer();
    return;
  }
  canBuy = true;
  points = pos;
  index = 2;
  currentPoint = pos[0];
  targetPoint = pos[2];
  Begin(pos[2]->position());
  WalkTo(targetPoint->position());
  // One chance in three of dropping trash, whereas a customer from Init always may.
  isDropTrash = rng.Range(1, 4) == 1;
  dropTrashTime = rng.Range(3.0f, 7.0f);
}

bool Customer::CheckStore() {
  // The decision falls only at the last waypoint but one: index 3 on a path of five. A path of two
  // never qualifies, because its first target is already index 1.
  if (points.size() < 2 || index != static_cast<int>(points.size()) - 2) return false;
  if (!canBuy) return false;
  MyStore* store = MyStore::Current();
  if (!store || !store->CanCustomerEnter()) return false;
  // Copies of one template share an id, so a second customer with the same id stays out while the
  // first is in the store.
  for (const auto& other : store->currentCustomers)
    if (other && other.get() != this && other->id == id) return false;
  std::vector<ShopInteractionPoint*> open;
  for (const auto& spot : store->shopPoints)
    if (spot && spot->isActiveAndEnabled() && spot->CanBuy()) open.push_back(spot.get());
  if (open.empty()) return false;
  status = STATUS::WALKING_TO_SHOP;
  productNumber = GetProductNumber();
  // `open` is known to hold at least one spot here, so there is an element to dereference.
  ShopInteractionPoint* spot = *CommonHelper::RandomToList(open);
  shopPoint = spot;
  store->AddCustomer(this);
  spot->AddCustomer(this);
  shopingDes = spot->GetWaitingPosition(this);
  WalkTo(shopingDes);
  return true;
}

void Customer::LateUpdate() {
  engine::NavMeshAgent* a = agent.get();
  if (!a) return;
  // The agent's own speed is read only once, because the line that applies the boost overwrites it
  // every frame. Read again each time, a speed of 2 under a boost of 1.5 would grow to 3, then
  // 4.5, and so on.
  if (!speedRead_) {
    speedBase = a->speed;
    speedRead_ = true;
  }
  const float gameSpeed = GameSpeed();
  a->speed = speedBase * gameSpeed;
  const float dt = time().deltaTime();
  switch (status) {
    case STATUS::WALKING_AROUND:
      Advance();
      break;
    case STATUS::WALKING_TO_SHOP:
      WalkingToShop(dt);
      break;
    case STATUS::SHOPING:
      // The timer runs at boosted speed: at a game speed of 2 the ten seconds pass in five.
      tmpCount += dt * gameSpeed;
      if (tmpCount >= kShoppingSeconds) {
        tmpCount = 0;
        OnFinishShoping();
      }
      break;
    case STATUS::WALKING_TO_PAY:
      WalkingToPay();
      break;
    case STATUS::PAY:
      break;
    case STATUS::PAY_DONE:
      PayDone();
      break;
  }
  // The switch above may have removed the customer and disabled its agent, so animation and
  // turning are skipped in that case.
  if (!isActiveAndEnabled() || !a->isActiveAndEnabled()) return;
  if (auto* animator = anim.get()) animator->SetFloat("Speed", a->isStopped ? 0.0f : a->speed);
  if (!a->isStopped) TurnAlongPath(dt, gameSpeed);
}

void Customer::TurnAlongPath(float dt, float gameSpeed) {
  engine::Vec3 dir = agent->steeringTarget() - node().position();
  dir.y = 0;
  if (glm::length(dir) < 1e-4f) return;
  // The share of the remaining turn made this frame: 0.02 s at normal speed gives 0.2. The clamp
  // keeps a long frame from turning past the target.
  const float t = std::clamp(dt * 10.0f * gameSpeed, 0.0f, 1.0f);
  node().SetRotation(glm::slerp(node().rotation(), engine::LookRotation(dir), t));
}

void Customer::FacePlayerPoint() {
  Checkout* c = checkoutTable.get();
  engine::SceneNode* p = c ? c->playerPoint.get() : nullptr;
  if (!p) return;
  engine::Vec3 dir = p->position() - node().position();
  dir.y = 0;
  if (glm::length(dir) > 1e-4f) node().SetRotation(engine::LookRotation(dir));
}

// CheckStore comes before the index moves on, which is what keeps the current waypoint as the
// place to return to. Running off the end of the path, or meeting a waypoint that no longer
// exists, ends the customer's use.
void Customer::Advance() {
  engine::SceneNode* target = targetPoint.get();
  if (!target || FlatDistance(node().position(), target->position()) >= kWaypointReach) return;
  if (CheckStore()) return;
  ++index;
  if (index >= static_cast<int>(points.size()) || !points[static_cast<size_t>(index)]) {
    RemoveCustomer();
    return;
  }
  targetPoint = points[static_cast<size_t>(index)];
  WalkTo(targetPoint->position());
}

void Customer::WalkingToShop(float dt) {
  ShopInteractionPoint* spot = shopPoint.get();
  if (!spot || !spot->isActiveAndEnabled()) {
    // The furniture went away (sold or moved off): walk on along the path.
    if (MyStore* store = MyStore::Current()) store->RemoveCustomer(this);
    status = STATUS::WALKING_AROUND;
    shopPoint.reset();
    if (targetPoint) WalkTo(targetPoint->position());
    return;
  }
  // The place is asked for again every frame because the queue may have moved. WalkTo also clears
  // the stop, so a waiting customer stands still only while it is within reach of its current
  // place.
  shopingDes = spot->GetWaitingPosition(this);
  WalkTo(shopingDes);
  const engine::Vec3 at = node().position();
  if (spot->CanBuyProducts(this)) {
    // The customer whose turn it is must reach the spot itself; the others halt at their waiting
    // place in the branch below.
    if (FlatDistance(at, spot->node().position()) < kPlaceReach) {
      status = STATUS::SHOPING;
      StopAgent();
      Show(bag, true);
      StartRoutine(ShoppingRoutine());
      return;
    }
  } else if (FlatDistance(at, shopingDes) < kPlaceReach) {
    StopAgent();
  }
  DropTrash(dt);
}

// The countdown runs only while the customer heads for or queues at a spot, and clearing the flag
// allows one piece of trash per start.
void Customer::DropTrash(float dt) {
  if (!isDropTrash) return;
  dropTrashTime -= dt;
  if (dropTrashTime > 0) return;
  isDropTrash = false;
  auto& rng = CurrentEngine().random();
  engine::Vec3 p;
  // Points outside the unit ball are redrawn so that no direction is favoured, and near-zero ones
  // because they cannot be normalized. The height is then dropped, so the trash can land nearer
  // than `r`: direction (0.6, 0.8, 0) with r = 2 lands 1.2 away.
  do {
    p = engine::Vec3(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
  } while (glm::dot(p, p) > 1.0f || glm::dot(p, p) < 1e-8f);
  p = glm::normalize(p);
  const float r = rng.Range(1.0f, 3.2f);
  const engine::Vec3 at = node().position();
  if (MyStore* store = MyStore::Current()) store->SpawnTrash({at.x + p.x * r, 0, at.z + p.z * r});
}

engine::Routine Customer::ShoppingRoutine() {
  SetTrigger("Looking For Product");
  co_await engine::WaitSeconds{kLookSeconds};
  // The shopping timer may already have closed the visit: with 8 seconds left over from an earlier
  // use, it ends after 2, before this wait is over.
  if (status != STATUS::SHOPING) co_return;
  BuyProduct();
}

// Takes one product and starts its clip; the end of the clip calls OnEndShopingAnimation, which
// comes back here for the next. The chain ends in OnFinishShoping once `productNumber` is reached
// or no slot has stock.
void Customer::BuyProduct() {
  if (status != STATUS::SHOPING) return;
  if (static_cast<int>(listBuyItems.size()) < productNumber) {
    if (ProductItem* item = GetAProduct()) {
      listBuyItems.emplace_back(item);
      const BUY_POSITION height = BuyPositionOf(item->node().position().y);
      SetTrigger(height == BUY_POSITION::LOW      ? "PickUpProduct_Low"
                 : height == BUY_POSITION::MEDIUM ? "PickUpProduct_Medium"
                                                  : "PickUpProduct_High");
      // These extra triggers fire only when the shelf height changes between two products; the
      // first product has NONE before it and skips them.
      if (currentBuyPosition != BUY_POSITION::NONE && currentBuyPosition != height) {
        SetTrigger("Finish Animation");
        SetTrigger("Stand Up");
      }
      currentBuyPosition = height;
      return;
    }
  }
  OnFinishShoping();
}

ProductItem* Customer::GetAProduct() {
  ShopInteractionPoint* spot = shopPoint.get();
  if (!spot) return nullptr;
  // One of the stocked slots at random, picked by counting: no list is built for every product.
  const auto stocked = [](const engine::Ref<DisplayPack>& d) { return d && d->HaveProduct(); };
  const int count = static_cast<int>(std::count_if(spot->listDisplay.begin(), spot->listDisplay.end(), stocked));
  if (count == 0) return nullptr;
  int pick = CurrentEngine().random().Range(0, count);
  // `pick` counts down over stocked slots only. With slots stocked, empty, stocked and a pick of
  // 1, the first lowers it to 0, the empty one is passed over and the third is bought from.
  for (const auto& d : spot->listDisplay)
    if (stocked(d) && pick-- == 0) return d->BuyAProduct();
  return nullptr;
}

void Customer::OnHoldItem() {
  if (status != STATUS::SHOPING || listBuyItems.empty()) return;
  ProductItem* item = listBuyItems.back().get();
  if (!item) return;
  item->node().SetParent(Hand(), true);
  CommonHelper::MoveLocalToZero(item->node(), 0.2f);
}

// The product is only hidden; it stays in `listBuyItems`, so it still counts toward
// `productNumber` and reaches the counter later.
void Customer::OnReleaseItem() {
  if (status != STATUS::SHOPING || listBuyItems.empty()) return;
  if (ProductItem* item = listBuyItems.back().get()) item->node().SetActive(false);
}

void Customer::OnEndShopingAnimation() {
  if (status != STATUS::SHOPING) return;
  SetTrigger("Finish Animation");
  BuyProduct();
}

// Reached from the shopping timer or from BuyProduct, whichever comes first; the status test makes
// the later call do nothing once the customer has moved on.
void Customer::OnFinishShoping() {
  if (status != STATUS::SHOPING) return;
  SetTrigger("Finish Animation");
  std::erase_if(listBuyItems, [](const engine::Ref<ProductItem>& r) { return !r; });
  engine::SceneNode* hand = Hand();
  for (const auto& r : listBuyItems) {
    engine::SceneNode& n = r->node();
    // A move into the hand may still be running and would go on shifting the product after it is
    // attached and shrunk.
    engine().tweens().KillTarget(&n);
    // A product taken while its clip was cut short still sits under its shelf.
    if (n.parent() != hand) n.SetParent(hand, true);
    n.SetLocalScale(engine::Vec3(0));
  }
  SetTrigger("Stand Up");
  MyStore* store = MyStore::Current();
  if (listBuyItems.empty()) {
    status = STATUS::WALKING_AROUND;
    if (targetPoint) WalkTo(targetPoint->position());
    if (store) store->RemoveCustomer(this);
    if (auto* spot = shopPoint.get()) spot->RemoveCustomer(this);
    shopPoint.reset();
    return;
  }
  // With every line full the customer keeps its products and its spot, and tries again when
  // its shopping timer next runs out.
  if (Checkout* checkout = FindNearestCheckoutTable())
    ChangeToPay(checkout);
  else if (store && !store->checkoutTables.empty())
    Checkout::TellLinesFull();
}

// Distance is a straight line, not the walking route, and on a tie the counter listed first wins.
// A line of five still accepts a customer; a line of six is skipped.
Checkout* Customer::FindNearestCheckoutTable() {
  MyStore* store = MyStore::Current();
  if (!store) return nullptr;
  Checkout* best = nullptr;
  float bestDistance = 0;
  const engine::Vec3 at = node().position();
  for (const auto& r : store->checkoutTables) {
    Checkout* c = r.get();
    if (!c || !c->waitingPoint || c->LineLength() > Checkout::kMaxLine - 1) continue;
    const float d = glm::distance(at, c->waitingPoint->position());
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

void Customer::ChangeToPay(Checkout* checkout) {
  checkoutTable = checkout;
  status = STATUS::WALKING_TO_PAY;
  if (auto* a = agent.get()) a->isStopped = false;
  if (auto* spot = shopPoint.get()) spot->RemoveCustomer(this);
  // Joining the line has to come before asking for the place, since a customer not in line would
  // be sent to the origin.
  checkout->AddCustomer(this);
  WalkTo(checkout->GetCustomerPosition(this));
}

void Customer::WalkingToPay() {
  Checkout* c = checkoutTable.get();
  if (!c) return;
  const engine::Vec3 at = node().position();
  if (c->IsBuyingCustomer(this)) {
    engine::SceneNode* wait = c->waitingPoint.get();
    if (!wait || FlatDistance(at, wait->position()) >= kPlaceReach) return;
    // Leaving WALKING_TO_PAY at once makes sure the hand-over starts only once, as this method
    // runs every frame until then.
    status = STATUS::PAY;
    StopAgent();
    Show(bag, true);
    FacePlayerPoint();
    // Customers further back compare with the agent's own destination. They stay in this state
    // while standing, so UpdatePayPosition can set them walking again when the line moves.
    StartRoutine(HandOverRoutine());
  } else if (agent && FlatDistance(at, agent->destination()) < kPlaceReach) {
    StopAgent();
    FacePlayerPoint();
    c->LetAhead(this);
  }
}

engine::Routine Customer::HandOverRoutine() {
  SetTrigger("ReturnItem");
  co_await engine::WaitSeconds{0.5f};
  Checkout* c = checkoutTable.get();
  if (status != STATUS::PAY || !c) co_return;
  // From here the counter owns the products.
  const auto items = std::move(listBuyItems);
  listBuyItems.clear();
  for (const auto& item : items)
    if (item) c->AddWaitingProduct(item.get());
  // The flag must be set after the products are down and before StartAuto, which begins a sale
  // only when a customer is ready.
  c->isReadyCheckout = true;
  c->StartAuto();
}

void Customer::UpdateDestination() {
  if (status != STATUS::WALKING_TO_SHOP) return;
  if (auto* spot = shopPoint.get()) {
    shopingDes = spot->GetWaitingPosition(this);
    WalkTo(shopingDes);
  }
}

void Customer::UpdatePayPosition() {
  // The customer being served already stands at the head of the line.
  if (status != STATUS::WALKING_TO_PAY) return;
  if (Checkout* c = checkoutTable.get()) WalkTo(c->GetCustomerPosition(this));
}

void Customer::HandMoney() {
  SetBool("Handing Money", true);
  const bool card = CurrentEngine().random().Range(0, 2) == 0;
  payType = card ? PAY_TYPE::CREDIT : PAY_TYPE::CASH;
  Show(creditCard, card);
  Show(cash, !card);
  Checkout* c = checkoutTable.get();
  const bool byCashier = c && c->state == Checkout::STATE::AUTO;
  // The outline marks what the player has to tap, so it stays off when a hired cashier takes the
  // payment.
  Outline(card ? creditCard : cash, !byCashier);
}

void Customer::HandMoneyEnd() {
  SetBool("Handing Money", false);
}

void Customer::EndShopping() {
  Show(bag, false);
  Show(creditCard, false);
  Show(cash, false);
  Outline(creditCard, false);
  Outline(cash, false);
  SetBool("Handing Money", false);
  status = STATUS::PAY_DONE;
  checkoutTable.reset();
  if (targetPoint) WalkTo(targetPoint->position());
  if (MyStore* store = MyStore::Current()) store->RemoveCustomer(this);
}

void Customer::PayDone() {
  if (engine::SceneNode* target = targetPoint.get();
      target && FlatDistance(node().position(), target->position()) < kWaypointReach && !points.empty()) {
    // Unlike Advance, this wraps around: on a path of five, index 4 is followed by 0. The customer
    // keeps circling until it is far enough from the player to be removed.
    index = (index + 1) % static_cast<int>(points.size());
    targetPoint = points[static_cast<size_t>(index)];
    if (targetPoint) WalkTo(targetPoint->position());
  }
  const FloorPlayer* player = FloorPlayer::Current();
  if (player && glm::distance(node().position(), player->Position()) > kLeaveDistance) RemoveCustomer();
}

// Customers between entering the store and finishing payment are left alone even when unseen, so
// no visit or sale is cut off. Those still on the street go only after hour 23.
void Customer::CheckIfCanDestroy() {
  const float hour = DayClock::CurrentHour();
  if ((status == STATUS::WALKING_AROUND && hour > 23) || status == STATUS::PAY_DONE) RemoveCustomer();
}

// The spot must be told before its reference is dropped, and tweens are stopped before a product
// is pooled, so that none keeps moving a unit already in use elsewhere. Without a controller the
// customer goes straight to the pool.
void Customer::RemoveCustomer() {
  if (auto* spot = shopPoint.get()) spot->RemoveCustomer(this);
  shopPoint.reset();
  // Units still carried go back to their pool rather than away with the customer.
  if (PoolingController* pool = PoolingController::Instance())
    for (const auto& r : listBuyItems)
      if (ProductItem* item = r.get()) {
        engine().tweens().KillTarget(&item->node());
        pool->RemoveProduct(item);
        EconomyAudit::Current().UnitsDiscarded(1);
      }
  listBuyItems.clear();
  if (MyStore* store = MyStore::Current()) store->RemoveCustomer(this);
  // Parked off the mesh, the agent would only complain; it joins again at the next start.
  if (auto* a = agent.get()) a->SetEnabled(false);
  if (CustomerController* controller = CustomerController::instance)
    controller->RemoveCustomer(this);
  else if (PoolingController* pool = PoolingController::Instance())
    pool->RemoveCustomer(this);
}

// Stops tweens on products still carried, so none goes on running for a customer that is switched
// off.
void Customer::OnDisable() {
  for (const auto& r : listBuyItems)
    if (ProductItem* item = r.get()) engine().tweens().KillTarget(&item->node());
}

}  // namespace Game::Scripts::GamePlay
