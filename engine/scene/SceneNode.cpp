/*
 * Keeps the node tree, its transforms and its components. Local position, rotation and scale are
 * the stored truth; world values are a cache that setters mark dirty down the subtree and that is
 * rebuilt on the next read, parents first. Children are owned by their parent's list, or by the
 * scene's for a root, so reparenting moves a unique_ptr from one list to another. Changes to the
 * active flag, the parent or the components are reported to the scene's ComponentRunner once the
 * node's own state is up to date.
 */
#include "engine/scene/SceneNode.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneNode::SceneNode(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneNode::~SceneNode() {
  // Children go before components, mirroring how they were built.
  children_.clear();
  components_.clear();
}

void SceneNode::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

void SceneNode::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->runner().RefreshActive(*this);
}

void SceneNode::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneNode::SetParent(SceneNode* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // The walk starts at `newParent` itself, so making a node its own parent is refused as well.
  for (SceneNode* p = newParent; p; p = p->parent_)
    if (p == this) {
      LogError("SetParent: {} cannot become a child of its own descendant", name_);
      return;
    }
  // Read before Detach, which clears `parent_`; afterwards the old world pose could no longer be
  // worked out.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  Scene& from = *scene_;
  std::unique_ptr<SceneNode> owned = from.Detach(*this);
  if (!owned) return;
  if (newParent) {
    parent_ = newParent;
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(owned));
  } else {
    from.AttachRoot(std::move(owned));
  }
  if (keepWorldPose) {
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
    // Undoes the new parent's scale per axis: world scale 6 under a parent scale of 2 gives a
    // local 3. A zero parent scale cannot be divided by, so the world value is kept as it is.
    localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  ++hierarchyEpoch_;
  MarkTransformDirty();
  // Comes last, when the node is linked under its new parent, because its active state can depend
  // on its ancestors.
  scene_->runner().RefreshActive(*this);
}

int SceneNode::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneNode::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int current = siblingIndex();
  if (current < 0) return;
  // The list holds at least this node, so the upper bound is never below 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  // The index counts positions after the removal, so it is the node's final place: moving A to 2
  // in [A, B, C] leaves [B, C], then gives [B, C, A].
  list.insert(list.begin() + index, std::move(owned));
}

void SceneNode::SetAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

SceneNode* SceneNode::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Empty parts and "." are skipped, so "a//b" equals "a/b". ".." steps up to the parent, and
// stepping above a root gives null. Unlike Scene::Find, it does not try a second sibling of the
// same name.
SceneNode* SceneNode::Find(std::string_view path) const {
  const SceneNode* node = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") {
      if (part == "..")
        node = node->parent_;
      else
        node = node->FindChild(part);
      if (!node) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneNode*>(node);
}

SceneNode* SceneNode::FindInHierarchy(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (SceneNode* n = c->FindInHierarchy(name)) return n;
  return nullptr;
}

// The result has no leading slash; RefWriter adds one to mark a scene path.
std::string SceneNode::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneNode::IsChildOf(const SceneNode* ancestor) const {
  for (const SceneNode* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// Goes through the whole subtree even if it is already dirty, because each descendant's version
// has to change with every move of an ancestor.
void SceneNode::MarkTransformDirty() {
  worldDirty_ = true;
  ++transformVersion_;
  ++transformEpoch_;
  for (auto& c : children_) c->MarkTransformDirty();
}

void SceneNode::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkTransformDirty();
}

void SceneNode::SetLocalRotation(const Quat& r) {
  localRotation_ = glm::normalize(r);
  MarkTransformDirty();
}

void SceneNode::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkTransformDirty();
}

void SceneNode::UpdateWorldCache() const {
  if (!worldDirty_) return;
  // Applied right to left: scale first, then rotation, then translation.
  Mat4 local =
      glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
  if (parent_) {
    // Asking the parent through its accessors refreshes its cache first, and so on up to the root
    // or the first clean ancestor.
    world_ = parent_->localToWorld() * local;
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

const Mat4& SceneNode::localToWorld() const {
  UpdateWorldCache();
  return world_;
}

Mat4 SceneNode::worldToLocal() const {
  return glm::inverse(localToWorld());
}

Vec3 SceneNode::position() const {
  UpdateWorldCache();
  // The fourth column of the matrix holds the translation.
  return Vec3(world_[3]);
}

Quat SceneNode::rotation() const {
  UpdateWorldCache();
  return worldRotation_;
}

void SceneNode::SetPosition(const Vec3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void SceneNode::SetRotation(const Quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left to get the
  // local one.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// Writes both fields directly so that the subtree is marked dirty once, not twice.
void SceneNode::SetPositionAndRotation(const Vec3& world, const Quat& r) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
  MarkTransformDirty();
}

// A plain per-axis product up the tree that takes no account of rotation: parent (2, 1, 1) and
// local (3, 1, 1) give (6, 1, 1).
Vec3 SceneNode::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 SceneNode::TransformPoint(const Vec3& local) const {
  // With w = 1 the translation applies too, as a point needs; TransformDirection only rotates.
  return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 SceneNode::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1));
}

void SceneNode::LookAt(const Vec3& target, const Vec3& upHint) {
  const Vec3 dir = target - position();
  // A target at the node's own position gives no direction to face, so the rotation stays.
  if (glm::length(dir) < kEpsilon) return;
  SetRotation(LookRotation(dir, upHint));
}

// Both AddComponent forms end here. Node, hooks, type and order are filled in before OnAttached,
// so the runner gets a complete component. A type missing from the registry is still attached,
// with a null `type_` and order 0.
void SceneNode::Attach(std::unique_ptr<Component> component, uint32_t hooks, std::type_index type) {
  Component* raw = component.get();
  raw->node_ = this;
  raw->hooks_ = hooks;
  const ComponentType* info = ComponentRegistry::Global().Find(type);
  raw->type_ = info;
  raw->order_ = info ? info->order : 0;
  components_.push_back(std::move(component));
  scene_->runner().OnAttached(*raw);
}

Component* SceneNode::AddComponent(std::string_view typeName) {
  const ComponentType* info = ComponentRegistry::Global().Find(typeName);
  if (!info) {
    LogError("unknown component type \"{}\" on {}", typeName, path());
    return nullptr;
  }
  auto component = info->create();
  Component* raw = component.get();
  Attach(std::move(component), info->hooks, info->type);
  return raw;
}

}  // namespace engine
