#pragma once
// The lifetime token an object shares with the handles to it, and a guard without a type that
// tests whether the guarded object still lives. Scene objects (engine/scene/Object.h) hand out
// these tokens; core utilities such as the listener list only test them.
#include <memory>

namespace engine {

class Object;

/// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectLife {
  Object* object = nullptr;
};

/// A target guard without a type: tweens, routines and listener lists test it every step.
class LifeGuard {
 public:
  LifeGuard() = default;
  /// Guards anything that hands out its lifetime token (`life()`); null guards nothing.
  template <class Owner>
  explicit LifeGuard(const Owner* owner) {
    if (owner) life_ = owner->life();
  }
  /// True when guarding nothing, or while the guarded object lives.
  bool alive() const { return !life_ || life_->object != nullptr; }
  bool guards() const { return life_ != nullptr; }

 private:
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
