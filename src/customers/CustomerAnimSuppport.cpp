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

// The view volumes of this frame's cameras, made once per frame for every customer. Finding the
// cameras walks the whole scene, so the list is only looked for again every half second: a camera
// that appears is noticed that much later, which only delays sending a customer home.
struct CameraViews final : engine::EngineService {
  static constexpr uint64_t kSearchEveryFrames = 30;
  explicit CameraViews(engine::Engine&) {}
  uint64_t frame = ~uint64_t(0);
  uint64_t searched = ~uint64_t(0);
  std::vector<engine::Ref<engine::Camera>> cameras;
  std::vector<engine::Frustum> views;
};

const std::vector<engine::Frustum>& ViewsOf(engine::Engine& e) {
  CameraViews& v = e.RequireService<CameraViews>();
  const uint64_t frame = e.time().frameCount();
  if (v.frame == frame) return v.views;
  v.frame = frame;
  if (v.searched == ~uint64_t(0) || frame - v.searched >= CameraViews::kSearchEveryFrames) {
    v.searched = frame;
    v.cameras.clear();
    for (engine::Scene* s : {&e.scenes().active(), &e.scenes().persistent()})
      for (engine::Camera* c : s->FindComponents<engine::Camera>()) v.cameras.emplace_back(c);
  }
  v.views.clear();
  for (const auto& r : v.cameras)
    if (engine::Camera* c = r.get(); c && c->isActiveAndEnabled())
      v.views.push_back(engine::Frustum::FromViewProjection(c->ProjectionMatrix() * c->ViewMatrix()));
  return v.views;
}

}  // namespace

void CustomerAnimSuppport::Start() {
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
  const engine::Vec3 middle = node().position() + engine::Vec3(0, kVisibleRadius, 0);
  for (const auto& view : ViewsOf(engine()))
    if (view.IntersectsSphere(middle, kVisibleRadius)) return true;
  return false;
}

void CustomerAnimSuppport::LateUpdate() {
  const bool seen = SeenByAnyCamera();
  const bool lost = visible_ && !seen;
  visible_ = seen;
  if (lost)
    if (Customer* c = customer.get()) c->CheckIfCanDestroy();
}

}  // namespace Game::Scripts::GamePlay
