/*
 * Recycles scene nodes through two lists of references. Taking an object moves it from the front
 * of the available list to the current one, and removing it sends it to the back of the available
 * list under the spawner. A copy is created only when nothing is waiting.
 */
#include "src/tern_library/common/ObjectPool.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Tern_Library::Common {

using engine::Ref;
using engine::SceneNode;

ObjectPool::ObjectPool(std::string templateName, SceneNode* spawner)
    : templateName_(std::move(templateName)), spawnerTrans(spawner) {}

// templateName_ stays empty here, which is how Create knows to clone the original.
ObjectPool::ObjectPool(SceneNode& original, SceneNode* spawner) : original_(&original), spawnerTrans(spawner) {}

std::vector<SceneNode*> ObjectPool::Live(const std::vector<Ref<SceneNode>>& list) {
  std::vector<SceneNode*> out;
  for (const auto& r : list)
    if (r) out.push_back(r.get());
  return out;
}

SceneNode* ObjectPool::Create() {
  SceneNode* parent = spawnerTrans.get();
  if (!templateName_.empty()) {
    // Without a living spawner the copy goes into the active scene.
    engine::Scene& scene = parent ? parent->scene() : engine::Engine::Current()->scenes().active();
    return engine::SceneBuilder::Instantiate(scene.engine(), scene, templateName_, parent);
  }
  if (SceneNode* original = original_.get()) return engine::SceneBuilder::Clone(*original, parent);
  return nullptr;
}

SceneNode* ObjectPool::GetObjInPool() {
  // Objects destroyed behind the pool's back are forgotten.
  std::erase_if(listAvailable, [](const Ref<SceneNode>& r) { return !r || r->pendingDestroy(); });
  if (listAvailable.empty()) {
    SceneNode* created = Create();
    if (!created) {
      engine::LogError("ObjectPool: cannot create a copy of {}",
                       templateName_.empty() ? std::string("a destroyed original") : templateName_);
      return nullptr;
    }
    // A new copy passes through the available list too, so both cases share the hand-over below.
    listAvailable.emplace_back(created);
  }
  // Held by value, since erasing the front would invalidate a reference to it.
  Ref<SceneNode> obj = listAvailable.front();
  listAvailable.erase(listAvailable.begin());
  listCurrent.push_back(obj);
  return obj.get();
}

void ObjectPool::RemoveObj(SceneNode* obj) {
  if (!obj) return;
  auto it = std::find(listCurrent.begin(), listCurrent.end(), Ref<SceneNode>(obj));
  // A second removal of the same object stops here, so it is neither queued nor announced twice.
  if (it == listCurrent.end()) return;
  listCurrent.erase(it);
  listAvailable.emplace_back(obj);
  obj->SetParent(spawnerTrans.get());
  OnObjRemoved.Invoke(obj);
}

void ObjectPool::RemoveAllCurrentObj() {
  // Live returns a separate vector, so RemoveObj can erase from listCurrent during the loop.
  for (SceneNode* obj : Live(listCurrent)) RemoveObj(obj);
  listCurrent.clear();
}

void ObjectPool::DestroyListAvailable() {
  for (SceneNode* obj : Live(listAvailable)) obj->scene().Destroy(obj);
  listAvailable.clear();
}

}  // namespace Tern_Library::Common
