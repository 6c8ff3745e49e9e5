#pragma once
// A node of the scene graph: name, tag, layer, active flag, parent and children, transform,
// components.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Scene;

class SceneNode final : public Object {
 public:
  SceneNode(Scene& scene, std::string name);
  ~SceneNode() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    const int valid = layer >= 0 && layer < 32 ? layer : 0;
    if (valid != layer_) ++layerEpoch_;
    layer_ = valid;
  }
  /// Bumped whenever any node's layer changes: lets systems that filter by layer skip a scan.
  static uint64_t layerEpoch() { return layerEpoch_; }
  /// Sets the layer of this node and every descendant.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the node; descendants follow, with OnEnable/OnDisable.
  void SetActive(bool active);
  /// Destroy() was called and the node goes away at the end of the frame.
  bool pendingDestroy() const { return pendingDestroy_; }

  Scene& scene() const { return *scene_; }
  SceneNode* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneNode* child(size_t index) const { return children_[index].get(); }
  /// Moves the node under `parent` (null: a root of its scene), keeping its world pose when
  /// `keepWorldPose` is set.
  void SetParent(SceneNode* parent, bool keepWorldPose = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  /// The direct child named `name`.
  SceneNode* FindChild(std::string_view name) const;
  /// A descendant by a relative path "a/b/c" ("" or "." is this node).
  SceneNode* Find(std::string_view path) const;
  /// This node or the first descendant (depth first, inactive ones included) named `name`.
  SceneNode* FindInHierarchy(std::string_view name);
  /// Slash-separated path from the scene root.
  std::string path() const;
  bool IsChildOf(const SceneNode* ancestor) const;

  // Transform. World values combine the parents' transforms.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& r);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
  /// Bumped whenever this node's world transform changes (also through a parent).
  uint64_t transformVersion() const { return transformVersion_; }
  /// Bumped whenever any node's transform changes: lets systems skip a scan when nothing moved.
  static uint64_t transformEpoch() { return transformEpoch_; }
  /// Bumped whenever any node gets a new parent: lets systems keep what they found up the tree.
  static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// Adds a component by registered type name; null when the name is unknown.
  Component* AddComponent(std::string_view typeName);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The first T on this node or a descendant.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// GetComponentsInChildren appended to `out`: a caller that keeps `out` allocates nothing
  /// once it has grown to size.
  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  /// Calls `f(T&)` for each T on this node, in order. `f` must not add or remove components here.
  template <class T, class F>
  void ForEachComponent(F&& f) const;
  /// The first T on this node or an ancestor.
  template <class T>
  T* GetComponentInParent() const;
  size_t componentCount() const { return components_.size(); }
  Component* component(size_t index) const { return components_[index].get(); }

 private:
  friend class Scene;
  friend class ComponentRunner;
  friend class SceneBuilder;
  void Attach(std::unique_ptr<Component> component, uint32_t hooks, std::type_index type);
  void MarkTransformDirty();
  void SetSceneRecursive(Scene* scene);
  void UpdateWorldCache() const;

  Scene* scene_;
  SceneNode* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneNode>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool worldDirty_ = true;
  uint64_t transformVersion_ = 1;
  static inline uint64_t transformEpoch_ = 1;
  static inline uint64_t layerEpoch_ = 1;
  static inline uint64_t hierarchyEpoch_ = 1;
};

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <class T, class... Args>
T* SceneNode::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  Attach(std::move(component), ComponentHooksOf<T>(), std::type_index(typeid(T)));
  return raw;
}

namespace detail {
/// Whether a component is a T. A failed dynamic_cast walks the whole class hierarchy comparing
/// type names, and most lookups fail (a node rarely has the component asked for); the answer
/// depends only on the component's dynamic type, so it is worked out once per type.
template <class T>
bool IsA(const Component& c) {
  static std::unordered_map<const std::type_info*, bool> known;
  const std::type_info* dynamicType = &typeid(c);
  if (auto it = known.find(dynamicType); it != known.end()) return it->second;
  const bool is = dynamic_cast<const T*>(&c) != nullptr;
  known.emplace(dynamicType, is);
  return is;
}
}  // namespace detail

template <class T>
T* SceneNode::GetComponent() const {
  for (const auto& c : components_)
    if (detail::IsA<T>(*c)) return dynamic_cast<T*>(c.get());
  return nullptr;
}

template <class T>
std::vector<T*> SceneNode::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (detail::IsA<T>(*c)) out.push_back(dynamic_cast<T*>(c.get()));
  return out;
}

template <class T>
T* SceneNode::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T, class F>
void SceneNode::ForEachComponent(F&& f) const {
  for (const auto& c : components_)
    if (detail::IsA<T>(*c)) f(*dynamic_cast<T*>(c.get()));
}

template <class T>
std::vector<T*> SceneNode::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AppendComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void SceneNode::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (detail::IsA<T>(*c)) out.push_back(dynamic_cast<T*>(c.get()));
  for (const auto& child : children_) child->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneNode::GetComponentInParent() const {
  for (const SceneNode* n = this; n; n = n->parent_)
    if (auto* t = n->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
