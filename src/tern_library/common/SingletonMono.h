#pragma once
// Base of single-instance components reached statically (T::Instance()). The first copy becomes
// the instance; a later copy destroys its own node. Derived types put their set-up in Init(),
// which runs once the instance is settled.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace Tern_Library::Common {

template <class T>
class SingletonMono : public engine::Component {
 public:
  /// Kept across scene loads (set in the scene).
  bool _dontDestroyOnLoad = false;

  /// The instance: the one set, else the first T in the loaded scenes, else a new node named
  /// after T carrying a new T. Null without a running engine.
  static T* Instance();
  /// No instance is set.
  static bool IsNull() { return !instance; }

  void Awake() final;

  /// Derived types with fields of their own call this first from their VisitFields.
  template <class V>
  void VisitFields(V& v) {
    v("_dontDestroyOnLoad", _dontDestroyOnLoad);
  }

 protected:
  /// Runs after Awake on the instance.
  virtual void Init() {}

 private:
  static std::string TypeName();
  static inline engine::Ref<T> instance;
  // Recursive: an Init that reaches for another singleton's Instance must not deadlock.
  static inline std::recursive_mutex syncRoot;
};

template <class T>
T* SingletonMono<T>::Instance() {
  std::lock_guard lock(syncRoot);
  if (T* t = instance.get()) return t;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  T* found = e->scenes().active().template FindComponent<T>();
  if (!found) found = e->scenes().persistent().template FindComponent<T>();
  if (found) {
    instance = found;
    return found;
  }
  engine::SceneNode* node = e->scenes().active().CreateNode(TypeName());
  T* created = node->AddComponent<T>();
  if (!instance) instance = created;
  return instance.get();
}

template <class T>
void SingletonMono<T>::Awake() {
  {
    std::lock_guard lock(syncRoot);
    T* self = static_cast<T*>(this);
    if (T* existing = instance.get(); existing && existing != self) {
      // A duplicate: it goes at the end of the frame and must not set anything up meanwhile.
      scene().Destroy(&node());
      return;
    }
    instance = self;
  }
  if (_dontDestroyOnLoad) engine().scenes().DontDestroyOnLoad(node());
  Init();
}

template <class T>
std::string SingletonMono<T>::TypeName() {
  if (const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(typeid(T))) return type->name;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  // The node is named after the type itself, without its namespaces.
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace Tern_Library::Common
