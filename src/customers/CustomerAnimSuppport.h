#pragma once
// Sits on a customer's animated model: relays the pick-up clips' events to the customer and
// tells it when no camera sees the model any more.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class Customer;

class CustomerAnimSuppport : public engine::Component {
 public:
  /// Radius around the model's middle that counts as seen.
  static constexpr float kVisibleRadius = 1.0f;

  engine::Ref<Customer> customer;

  void HoldItem();
  void ReleaseItem();
  void AnimationFinished();
  /// Whether some enabled camera sees the model this frame.
  bool SeenByAnyCamera() const;

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  bool OnAnimationEvent(std::string_view name) override;

 private:
  bool visible_ = false;
};

}  // namespace Game::Scripts::GamePlay
