/*
 * Converts between path strings and nodes for references, relative to a base node where one is
 * set.
 */
#include "engine/scene/RefCodec.h"

#include "engine/scene/Scene.h"

namespace engine {

SceneNode* RefResolver::Resolve(const std::string& path) const {
  if (path.empty() || path == ".") return base.get();
  if (path.front() == '/') return scene ? scene->Find(path) : nullptr;
  if (SceneNode* b = base.get()) return b->Find(path);
  return scene ? scene->Find(path) : nullptr;
}

std::string RefWriter::PathOf(const SceneNode& node) const {
  if (base && (&node == base || node.IsChildOf(base))) {
    std::string relative;
    // Climbs from the node to `base`, putting each name in front: for C under B under the base,
    // "C" and then "B/C".
    for (const SceneNode* n = &node; n != base; n = n->parent())
      relative = relative.empty() ? n->name() : n->name() + "/" + relative;
    return relative.empty() ? "." : relative;
  }
  return "/" + node.path();
}

}  // namespace engine
