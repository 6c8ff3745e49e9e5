#pragma once
// A scene: the owner of a set of root nodes, with lookups by name, tag, path and component type.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneNode.h"

namespace engine {

class Engine;
class ComponentRunner;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  /// Destroys every node at once (OnDisable, OnDestroy).
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  ComponentRunner& runner() const;
  /// A live scene runs its components; a scene still being loaded is not live.
  bool live() const { return live_; }
  /// Makes the scene live or not, activating or deactivating its roots.
  void SetLive(bool live);
  /// The scene is being destroyed: its objects are going away all at once.
  bool unloading() const { return unloading_; }

  /// Creates a node under `parent` (null: a new root). With `active` false it starts inactive.
  SceneNode* CreateNode(std::string name, SceneNode* parent = nullptr, bool active = true);
  size_t rootCount() const { return roots_.size(); }
  SceneNode* root(size_t index) const { return roots_[index].get(); }
  std::vector<SceneNode*> roots() const;

  /// A node by slash path from the roots ("Store/Checkout1/Counter").
  SceneNode* Find(std::string_view path) const;
  /// The first node named `name` anywhere (depth first); inactive ones only when asked.
  SceneNode* FindByName(std::string_view name, bool includeInactive = false) const;
  SceneNode* FindWithTag(std::string_view tag) const;
  std::vector<SceneNode*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  /// Visits every node depth first, parents before children.
  void ForEachNode(const std::function<void(SceneNode&)>& visit, bool includeInactive = true) const;
  size_t nodeCount() const;

  /// Destroys `node` and its subtree at the end of the frame.
  void Destroy(SceneNode* node);

 private:
  friend class SceneNode;
  friend class ComponentRunner;
  friend class SceneManager;
  std::unique_ptr<SceneNode> Detach(SceneNode& node);
  void AttachRoot(std::unique_ptr<SceneNode> node, int index = -1);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<SceneNode>> roots_;
  bool live_ = false;
  bool unloading_ = false;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
  for (const auto& r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& r : roots_)
    for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
