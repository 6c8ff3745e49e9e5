/*
 * Owns the root nodes and, through them, the whole tree. Creating a node or switching the scene
 * live hands the affected nodes to the ComponentRunner, which refreshes their active state.
 * Lookups walk the roots in order and then go depth first, so the earliest match wins. Detach and
 * AttachRoot pass ownership of a subtree between lists when nodes are moved.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/scene/ComponentRunner.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  unloading_ = true;
  // Last root first, so the first-built objects go last, as they were made.
  while (!roots_.empty()) runner().DestroyNow(*roots_.back());
}

ComponentRunner& Scene::runner() const {
  return engine_.components();
}

void Scene::SetLive(bool live) {
  if (live_ == live) return;
  live_ = live;
  // All roots in one pass: Awake and OnEnable follow the execution order across the scene.
  runner().RefreshActive(roots());
}

SceneNode* Scene::CreateNode(std::string name, SceneNode* parent, bool active) {
  auto node = std::make_unique<SceneNode>(*this, std::move(name));
  // Set before RefreshActive below, so that pass already sees a node that should start inactive.
  node->activeSelf_ = active;
  SceneNode* raw = node.get();
  if (parent) {
    // The parent's scene wins, even when CreateNode was called on another one.
    raw->scene_ = parent->scene_;
    raw->parent_ = parent;
    parent->children_.push_back(std::move(node));
  } else {
    roots_.push_back(std::move(node));
  }
  runner().RefreshActive(*raw);
  return raw;
}

std::vector<SceneNode*> Scene::roots() const {
  std::vector<SceneNode*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

SceneNode* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/Store/Checkout1" loses its leading slash, then splits into "Store", matched against the
  // roots, and "Checkout1", searched below the matching root.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so when this one lacks the rest of the path the search goes on with
    // the next.
    if (SceneNode* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

namespace {
SceneNode* FindNamed(SceneNode& node, std::string_view name, bool includeInactive) {
  // An inactive node cuts off its whole subtree here.
  if (!includeInactive && !node.activeInHierarchy()) return nullptr;
  if (node.name() == name) return &node;
  for (size_t i = 0; i < node.childCount(); ++i)
    if (SceneNode* n = FindNamed(*node.child(i), name, includeInactive)) return n;
  return nullptr;
}

void Visit(SceneNode& node, const std::function<void(SceneNode&)>& visit, bool includeInactive) {
  if (!includeInactive && !node.activeInHierarchy()) return;
  visit(node);
  for (size_t i = 0; i < node.childCount(); ++i) Visit(*node.child(i), visit, includeInactive);
}
}  // namespace

SceneNode* Scene::FindByName(std::string_view name, bool includeInactive) const {
  for (auto& r : roots_)
    if (SceneNode* n = FindNamed(*r, name, includeInactive)) return n;
  return nullptr;
}

SceneNode* Scene::FindWithTag(std::string_view tag) const {
  SceneNode* found = nullptr;
  // The visit cannot stop early; the check on `found` keeps the first match while the walk runs to
  // its end.
  ForEachNode(
      [&](SceneNode& n) {
        if (!found && n.CompareTag(tag)) found = &n;
      },
      false);
  return found;
}

std::vector<SceneNode*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneNode*> out;
  ForEachNode(
      [&](SceneNode& n) {
        if (n.CompareTag(tag)) out.push_back(&n);
      },
      false);
  return out;
}

void Scene::ForEachNode(const std::function<void(SceneNode&)>& visit, bool includeInactive) const {
  for (auto& r : roots_) Visit(*r, visit, includeInactive);
}

size_t Scene::nodeCount() const {
  size_t count = 0;
  ForEachNode([&](SceneNode&) { ++count; });
  return count;
}

void Scene::Destroy(SceneNode* node) {
  if (node) runner().Destroy(*node);
}

// Takes the node out of its owner's list and hands ownership to the caller; null when the list
// does not hold it. Only `parent_` is cleared: `scene_` still names the old scene until the caller
// attaches the node again.
std::unique_ptr<SceneNode> Scene::Detach(SceneNode& node) {
  auto& list = node.parent_ ? node.parent_->children_ : node.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &node; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<SceneNode> owned = std::move(*it);
  list.erase(it);
  node.parent_ = nullptr;
  return owned;
}

void Scene::AttachRoot(std::unique_ptr<SceneNode> node, int index) {
  node->parent_ = nullptr;
  node->SetSceneRecursive(this);
  // With three roots, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || static_cast<size_t>(index) >= roots_.size())
    roots_.push_back(std::move(node));
  else
    roots_.insert(roots_.begin() + index, std::move(node));
}

}  // namespace engine
