#pragma once
// A shopper: walks a street path, decides at the door whether to come in, queues at a shopping
// spot, takes products off its slots with pick-up animations, queues at the nearest checkout
// with room, lays its products on the counter, pays and walks on until it can go back to its
// pool.
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace Game::Scripts::GamePlay {

class Checkout;
class ProductItem;
class ShopInteractionPoint;

class Customer : public engine::Component {
 public:
  enum class STATUS : int {
    WALKING_AROUND = 0,
    WALKING_TO_SHOP = 1,
    SHOPING = 2,
    WALKING_TO_PAY = 3,
    PAY = 4,
    PAY_DONE = 5
  };
  enum class BUY_POSITION : int { HIGH = 0, MEDIUM = 1, LOW = 2, NONE = 3 };
  enum class PAY_TYPE : int { CREDIT = 0, CASH = 1 };

  /// Seconds of looking before the first product is taken.
  static constexpr float kLookSeconds = 3;
  /// A visit at the shelf ends after this many seconds, however many products were taken.
  static constexpr float kShoppingSeconds = 10;
  /// Distance at which a waypoint counts as reached.
  static constexpr float kWaypointReach = 1.0f;
  /// Distance at which a queue place counts as reached.
  static constexpr float kPlaceReach = 0.2f;
  /// A customer done paying this far from the player goes back to its pool.
  static constexpr float kLeaveDistance = 20;

  // Designer-set.
  /// Identifier of the template; every pooled copy of one template shares it.
  int id = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> anim;
  /// Shown from the start of shopping until the sale is complete.
  engine::Ref<engine::SceneNode> bag;
  /// Held out when paying; the card's parent is the hand that holds products.
  engine::Ref<engine::SceneNode> creditCard;
  engine::Ref<engine::SceneNode> cash;
  /// Not read by any behaviour.
  float spawnTrashRadius = 2;

  STATUS status = STATUS::WALKING_AROUND;
  PAY_TYPE payType = PAY_TYPE::CREDIT;
  /// The shelf height of the product being taken.
  BUY_POSITION currentBuyPosition = BUY_POSITION::NONE;
  bool canBuy = false;
  /// Products taken and not yet laid on the counter.
  std::vector<engine::Ref<ProductItem>> listBuyItems;
  std::vector<engine::Ref<engine::SceneNode>> points;
  engine::Ref<engine::SceneNode> currentPoint;
  engine::Ref<engine::SceneNode> targetPoint;
  /// Where the agent was sent near the shopping spot.
  engine::Vec3 shopingDes{0, 0, 0};
  /// Index in `points` of `targetPoint`.
  int index = 0;
  int productNumber = 0;
  /// The agent's speed at the customer's first frame; the game-speed boost multiplies it.
  float speedBase = 0;
  float dropTrashTime = 0;
  bool isDropTrash = false;
  /// Shopping timer; kept across pooled uses, so time left over counts toward the next visit.
  float tmpCount = 0;
  engine::Ref<ShopInteractionPoint> shopPoint;
  engine::Ref<Checkout> checkoutTable;

  /// Starts a normally spawned customer on a random path.
  void Init();
  /// Starts a tutorial customer at the third point of `pos`.
  void Setup(const std::vector<engine::Ref<engine::SceneNode>>& pos);
  /// Heads for the customer's current place in its spot's queue.
  void UpdateDestination();
  /// Heads for the customer's current place in its checkout's line.
  void UpdatePayPosition();
  /// Every product is scanned: holds out card or cash (chosen at random).
  void HandMoney();
  /// The card or cash has been taken.
  void HandMoneyEnd();
  /// The sale is complete: walks on along its path.
  void EndShopping();
  /// Leaves the store's list and goes back to the pool.
  void RemoveCustomer();
  /// The checkout whose waiting point is nearest, skipping lines of six or more; null when none.
  Checkout* FindNearestCheckoutTable();
  /// The entry decision at a waypoint; true when the customer comes in.
  bool CheckStore();

  // Relayed from the animated model (CustomerAnimSuppport).
  void OnHoldItem();
  void OnReleaseItem();
  void OnEndShopingAnimation();
  /// The model is no longer seen by any camera.
  void CheckIfCanDestroy();

  /// 5 with chance 1 in 10 or during the tutorial before step 13; otherwise 1 to 4.
  static int GetProductNumber();
  /// Height class of a product at world height `y`.
  static BUY_POSITION BuyPositionOf(float y);
  /// The node that holds products being carried.
  engine::SceneNode* Hand() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("agent", agent);
    v("anim", anim);
    v("bag", bag);
    v("creditCard", creditCard);
    v("cash", cash);
    v("spawnTrashRadius", spawnTrashRadius);
  }

 private:
  void Begin(const engine::Vec3& at);
  void WalkTo(const engine::Vec3& target);
  void StopAgent();
  void Advance();
  void WalkingToShop(float dt);
  void DropTrash(float dt);
  void WalkingToPay();
  void PayDone();
  void TurnAlongPath(float dt, float speed);
  void FacePlayerPoint();
  void SetTrigger(const char* name);
  void SetBool(const char* name, bool value);
  void EnsureAnimRelay();
  void BuyProduct();
  ProductItem* GetAProduct();
  void OnFinishShoping();
  void ChangeToPay(Checkout* checkout);
  void LeaveQueues();
  engine::Routine ShoppingRoutine();
  engine::Routine HandOverRoutine();
  static float GameSpeed();

  bool speedRead_ = false;
};

}  // namespace Game::Scripts::GamePlay
