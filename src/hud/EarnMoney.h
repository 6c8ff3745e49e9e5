#pragma once
// The "+money" pop-up beside the cash counter: fades in, stays a second, goes.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace Game::Scripts::MainUI {

class EarnMoney : public engine::Component {
 public:
  /// Real seconds from showing to hiding.
  static constexpr float kShown = 1;

  engine::Ref<engine::Label> tmp;
  engine::Ref<engine::CanvasGroup> cvg;

  void Init(float value);

  template <class V>
  void VisitFields(V& v) {
    v("tmp", tmp);
    v("cvg", cvg);
  }
};

}  // namespace Game::Scripts::MainUI
