#pragma once
// Keyed pools of components: objects go back to their key's queue inactive instead of being
// destroyed, and are handed out again before any new copy is made.
#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace Tern_Library::Common {

template <class T>
class PoolingObj {
 public:
  /// A pooled T of `key`, under `parent` and active; a new copy of `original` named
  /// key + "(Clone)" when the key has none waiting.
  T* GetObject(const std::string& key, const T& original, engine::SceneNode* parent);
  T* GetObject(const std::string& key, const T& original, const engine::Vec3& pos, const engine::Quat& rotation,
               engine::SceneNode* parent);
  /// The same with the template asset `templateName` as the original.
  T* GetObject(const std::string& key, const std::string& templateName, engine::SceneNode* parent);
  T* GetObject(const std::string& key, const std::string& templateName, const engine::Vec3& pos,
               const engine::Quat& rotation, engine::SceneNode* parent);
  /// Deactivates `obj`, puts it under `waitingParent` and queues it for reuse.
  void ReturnObject(const std::string& key, T& obj, engine::SceneNode* waitingParent);

  /// Objects waiting under `key`.
  size_t waitingCount(const std::string& key) const;

  std::map<std::string, std::deque<engine::Ref<T>>> _pools;

 private:
  T* Reuse(const std::string& key, engine::SceneNode* parent, const engine::Vec3* pos, const engine::Quat* rotation);
  T* Adopt(const std::string& key, engine::SceneNode* created);
  static engine::Scene& SceneFor(engine::SceneNode* parent);
};

template <class T>
engine::Scene& PoolingObj<T>::SceneFor(engine::SceneNode* parent) {
  return parent ? parent->scene() : engine::Engine::Current()->scenes().active();
}

template <class T>
T* PoolingObj<T>::Reuse(const std::string& key, engine::SceneNode* parent, const engine::Vec3* pos,
                        const engine::Quat* rotation) {
  auto it = _pools.find(key);
  if (it == _pools.end()) return nullptr;
  auto& queue = it->second;
  while (!queue.empty()) {
    T* obj = queue.front().get();
    queue.pop_front();
    // Something else may have destroyed a waiting object.
    if (!obj || obj->node().pendingDestroy()) continue;
    engine::SceneNode& n = obj->node();
    if (pos && rotation) n.SetPositionAndRotation(*pos, *rotation);
    n.SetParent(parent);
    n.SetActive(true);
    return obj;
  }
  return nullptr;
}

template <class T>
T* PoolingObj<T>::Adopt(const std::string& key, engine::SceneNode* created) {
  if (!created) return nullptr;
  T* obj = created->GetComponent<T>();
  if (!obj) {
    engine::LogError("PoolingObj: the original of \"{}\" has no {} on its root", key, typeid(T).name());
    created->scene().Destroy(created);
    return nullptr;
  }
  created->SetName(key + "(Clone)");
  return obj;
}

template <class T>
T* PoolingObj<T>::GetObject(const std::string& key, const T& original, engine::SceneNode* parent) {
  if (T* reused = Reuse(key, parent, nullptr, nullptr)) return reused;
  return Adopt(key, engine::SceneBuilder::Clone(original.node(), parent));
}

template <class T>
T* PoolingObj<T>::GetObject(const std::string& key, const T& original, const engine::Vec3& pos,
                            const engine::Quat& rotation, engine::SceneNode* parent) {
  if (T* reused = Reuse(key, parent, &pos, &rotation)) return reused;
  T* obj = Adopt(key, engine::SceneBuilder::Clone(original.node(), parent));
  if (obj) obj->node().SetPositionAndRotation(pos, rotation);
  return obj;
}

template <class T>
T* PoolingObj<T>::GetObject(const std::string& key, const std::string& templateName, engine::SceneNode* parent) {
  if (T* reused = Reuse(key, parent, nullptr, nullptr)) return reused;
  engine::Scene& scene = SceneFor(parent);
  return Adopt(key, engine::SceneBuilder::Instantiate(scene.engine(), scene, templateName, parent));
}

template <class T>
T* PoolingObj<T>::GetObject(const std::string& key, const std::string& templateName, const engine::Vec3& pos,
                            const engine::Quat& rotation, engine::SceneNode* parent) {
  if (T* reused = Reuse(key, parent, &pos, &rotation)) return reused;
  engine::Scene& scene = SceneFor(parent);
  return Adopt(key, engine::SceneBuilder::Instantiate(scene.engine(), scene, templateName, pos, rotation, parent));
}

template <class T>
void PoolingObj<T>::ReturnObject(const std::string& key, T& obj, engine::SceneNode* waitingParent) {
  auto& queue = _pools[key];
  obj.node().SetActive(false);
  obj.node().SetParent(waitingParent);
  // Returned twice, an object would later be handed to two users at once.
  if (std::find(queue.begin(), queue.end(), engine::Ref<T>(&obj)) != queue.end()) return;
  queue.emplace_back(&obj);
}

template <class T>
size_t PoolingObj<T>::waitingCount(const std::string& key) const {
  auto it = _pools.find(key);
  if (it == _pools.end()) return 0;
  return static_cast<size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const engine::Ref<T>& r) { return bool(r); }));
}

}  // namespace Tern_Library::Common
