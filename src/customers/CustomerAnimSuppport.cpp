/*
 * Forwards three named animation events to the customer above this node, and tests each frame
 * whether a sphere around the model meets an enabled camera's view volume. LateUpdate compares the
 * answer with the one from the frame before and, on the change from seen to unseen, asks the
 * customer to check whether it can go. The view volumes live in an engine service, so the first
 * customer to ask in a frame builds them and the others reuse them.
 */
#include "src/customers/CustomerAnimSuppport.h"

#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/Frustum.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "src/customers/Customer.h"

namespace Game::Scripts::GamePlay {

namespace {

// The view volumes of this frame's cameras, made once per frame for every customer.
struct CameraViews final : engine::EngineService {
  explicit CameraViews(engine::Engine&) {}
  // The largest 64-bit value stands for "no frame yet", so a first call in frame 0 still builds
  // the views.
  uint64_t frame = ~uint64_t(0);
  std::vector<engine::Camera*> cameras;
  std::vector<engine::Frustum> views;
};

const std::vector<engine::Frustum>& ViewsOf(engine::Engine& e) {
  CameraViews& v = e.RequireService<CameraViews>();
  const uint64_t frame = e.time().frameCount();
  if (v.frame == frame) return v.views;
  v.frame = frame;
  v.views.clear();
  engine::Camera::Enabled(e, v.cameras);
  for (engine::Camera* c : v.cameras)
    v.views.push_back(engine::Frustum::FromViewProjection(c->ProjectionMatrix() * c->ViewMatrix()));
  return v.views;
}

}  // namespace

void CustomerAnimSuppport::Start() {
  // A customer already set is kept. Otherwise the search begins at the parent; if it finds none,
  // the reference stays empty and the relays below do nothing.
  if (!customer)
    if (engine::SceneNode* parent = node().parent()) customer = parent->GetComponentInParent<Customer>();
}

void CustomerAnimSuppport::OnEnable() {
  // Back from the pool: only a change from seen to unseen counts.
  visible_ = false;
}

void CustomerAnimSuppport::HoldItem() {
  if (Customer* c = customer.get()) c->OnHoldItem();
}

void CustomerAnimSuppport::ReleaseItem() {
  if (Customer* c = customer.get()) c->OnReleaseItem();
}

void CustomerAnimSuppport::AnimationFinished() {
  if (Customer* c = customer.get()) c->OnEndShopingAnimation();
}

bool CustomerAnimSuppport::OnAnimationEvent(std::string_view name) {
  if (name == "HoldItem") {
    HoldItem();
  } else if (name == "ReleaseItem") {
    ReleaseItem();
  } else if (name == "AnimationFinished") {
    AnimationFinished();
  } else {
    return false;
  }
  return true;
}

bool CustomerAnimSuppport::SeenByAnyCamera() const {
  // The sphere rests on the node's position: with the node at y = 0 its centre is at y = 1 and it
  // spans 0 to 2.
  const engine::Vec3 middle = node().position() + engine::Vec3(0, kVisibleRadius, 0);
  for (const auto& view : ViewsOf(engine()))
    if (view.IntersectsSphere(middle, kVisibleRadius)) return true;
  return false;
}

void CustomerAnimSuppport::LateUpdate() {
  const bool seen = SeenByAnyCamera();
  // Must be worked out before visible_ is overwritten; the other way round it could never be true.
  const bool lost = visible_ && !seen;
  visible_ = seen;
  if (lost)
    if (Customer* c = customer.get()) c->CheckIfCanDestroy();
}

}  // namespace Game::Scripts::GamePlay
