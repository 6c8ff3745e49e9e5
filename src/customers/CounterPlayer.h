#pragma once
// What a checkout counter asks of the player who works it: their body and view to bring behind
// the counter, their hold on the controls, the counter they stand at, and the way back out. The
// coordinator supplies it for its player.
#include "engine/core/Math.h"
#include "src/core/Supplied.h"

namespace engine {
class SceneNode;
}

namespace Game::Scripts::GamePlay {

class Checkout;

class CounterPlayer {
 public:
  virtual engine::SceneNode& Body() const = 0;
  /// The view origin, or null.
  virtual engine::SceneNode* View() const = 0;
  /// Takes the controls away while the player is moved behind the counter.
  virtual void Lock() = 0;
  virtual void EnterCheckout() = 0;
  /// The counter the player stands at, or null.
  virtual Checkout* WorkedCheckout() const = 0;
  /// Walks the player out to `pos` and gives the controls back.
  virtual void LeaveCheckout(const engine::Vec3& pos) = 0;

  /// The supplied player, or null.
  static CounterPlayer* Current() { return Supplied<CounterPlayer>::Get(); }

 protected:
  ~CounterPlayer() = default;
};

}  // namespace Game::Scripts::GamePlay
