#pragma once
// Base of everything that lives in a scene, and the weak handle that reads empty once its target
// has been destroyed.
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/LifeGuard.h"

namespace engine {

/// A scene node or component: identity and lifetime token.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The lifetime token handles share.
  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  /// A process-wide increasing id: later objects have larger ids.
  uint64_t instanceId() const { return instanceId_; }

 protected:
  /// Makes every handle read empty; called just before the object is deleted.
  void Expire() { life_->object = nullptr; }
  friend class ComponentRunner;

 private:
  std::shared_ptr<ObjectLife> life_;
  uint64_t instanceId_;
};

/// A weak handle to an Object of type T: empty once the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) life_ = static_cast<const Object*>(target)->life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : life_(other.life_) {}

  /// The target, or null once destroyed.
  T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { life_.reset(); }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
