#pragma once
// Poses a person's limbs from the state its animator plays: legs and arms swing while walking,
// the arms reach down, forward or up for a pick-up, the right arm holds out the payment while
// the animator says money is handed over, and an idle figure breathes. The stride follows how
// fast the figure really moves, so one that stands while its animator still walks stands still.
// Limbs turn about their shoulder or hip node and ease into each new pose, so a change of state
// never snaps.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class FigurePose : public engine::Component {
 public:
  /// Degrees about the x axis of each limb (negative swings forward), as the pose wants them.
  struct Angles {
    float armLeft = 0, armRight = 0, legLeft = 0, legRight = 0;
  };

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneNode> armLeft;
  engine::Ref<engine::SceneNode> armRight;
  engine::Ref<engine::SceneNode> legLeft;
  engine::Ref<engine::SceneNode> legRight;

  template <class V>
  void VisitFields(V& v) {
    v("animator", animator);
    v("armLeft", armLeft);
    v("armRight", armRight);
    v("legLeft", legLeft);
    v("legRight", legRight);
  }

  /// The pose of a state at a place in its clip (0 to 1); `stride` (0 to 1) scales a walk's
  /// swing, and `handingMoney` holds the right arm out whatever the state.
  static Angles PoseOf(std::string_view state, float phase, float stride = 1, bool handingMoney = false);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Angles shown_;
  engine::Vec3 lastPosition_{0};
  bool placed_ = false;
};

}  // namespace Game::Scripts::GamePlay
