/*
 * Drives the first-person camera's field of view and head bob. Start records the rest position and
 * subscribes to the settings; LateUpdate turns the parent's horizontal travel into a vertical
 * offset from that rest position. Standing still, or switching the bob off, lets the offset fade.
 */
#include "src/player/FirstPersonView.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneNode.h"

namespace Game::Scripts::GamePlay {

namespace {
constexpr float kTwoPi = 6.2831853f;
// Metres per second below which the player counts as standing.
constexpr float kStandingSpeed = 0.2f;
// Share of the offset left after a second of standing.
constexpr float kSettle = 0.001f;
}  // namespace

void FirstPersonView::Start() {
  rest_ = node().localPosition();
  lastOrigin_ = node().parent() ? node().parent()->position() : node().position();
  started_ = true;
  // The listener holds a reference it can test, so a call after the view is gone does nothing.
  engine::Ref<FirstPersonView> self(this);
  listener_ = engine::DesktopSettings::Of(engine()).onChanged.AddListener([self] {
    if (FirstPersonView* view = self.get()) view->ApplySettings();
  });
  ApplySettings();
}

void FirstPersonView::OnDestroy() {
  if (auto* settings = engine().Service<engine::DesktopSettings>()) settings->onChanged.RemoveListener(listener_);
}

void FirstPersonView::ApplySettings() {
  if (auto* camera = GetComponent<engine::Camera>())
    camera->fieldOfView = engine::DesktopSettings::Of(engine()).values().fieldOfView;
}

void FirstPersonView::LateUpdate() {
  if (!started_) return;
  const float dt = time().deltaTime();
  // Without a parent the origin never changes, so there is no travel and no bob.
  const engine::Vec3 origin = node().parent() ? node().parent()->position() : rest_;
  engine::Vec3 moved = origin - lastOrigin_;
  lastOrigin_ = origin;
  // Falling or climbing does not count as walking.
  moved.y = 0;
  const float walked = glm::length(moved);
  const bool bob = engine::DesktopSettings::Of(engine()).values().headBob;
  if (bob && dt > 0 && walked / dt > kStandingSpeed && std::isfinite(walked) && stride > 0) {
    // Phase follows distance, not time: with a stride of 2, walking 0.5 m adds a quarter cycle.
    phase_ = std::fmod(phase_ + walked / stride, 1.0f);
    offset_ = bobHeight * std::sin(phase_ * kTwoPi);
  } else {
    // The power makes the fade independent of frame rate: half a second leaves about 3%.
    offset_ *= std::pow(kSettle, dt);
    if (std::abs(offset_) < 1e-4f) {
      offset_ = 0;
      phase_ = 0;
    }
  }
  node().SetLocalPosition(rest_ + engine::Vec3(0, offset_, 0));
}

}  // namespace Game::Scripts::GamePlay
