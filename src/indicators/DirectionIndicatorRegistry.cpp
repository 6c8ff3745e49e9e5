/*
 * Hands out markers through one current registry, set in Awake and cleared in OnDestroy. A request
 * goes from the static entry point to Create, which asks Find for an existing marker before
 * instantiating a template under this node. Markers report back through Forget when they are
 * destroyed, which keeps the list in step with the scene.
 */
#include "src/indicators/DirectionIndicatorRegistry.h"

#include <algorithm>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "src/indicators/DirectionIndicator.h"

namespace Game::Scripts::Indicators {

namespace {
engine::Ref<DirectionIndicatorRegistry> current;
}

const char* KindName(IndicatorKind kind) {
  return kind == IndicatorKind::HideWaypoint ? "HideWaypoint" : "HideWaypoint2";
}

DirectionIndicatorRegistry* DirectionIndicatorRegistry::Instance() {
  return current.get();
}

DirectionIndicator* DirectionIndicatorRegistry::CreateDirectionIndicator(engine::SceneNode* target,
                                                                         IndicatorKind kind) {
  DirectionIndicatorRegistry* registry = Instance();
  return registry && target ? registry->Create(target, kind) : nullptr;
}

// Compares the stored kind name rather than the template name, so renaming a template does not
// break the lookup. Dead references are skipped.
DirectionIndicator* DirectionIndicatorRegistry::Find(const engine::SceneNode* target, IndicatorKind kind) const {
  for (const auto& m : markers_)
    if (const DirectionIndicator* marker = m.get();
        marker && marker->target.get() == target && marker->kind == KindName(kind))
      return m.get();
  return nullptr;
}

DirectionIndicator* DirectionIndicatorRegistry::Create(engine::SceneNode* target, IndicatorKind kind) {
  if (DirectionIndicator* existing = Find(target, kind)) return existing;
  const std::string& name = kind == IndicatorKind::HideWaypoint ? hideWaypointTemplate : hideWaypoint2Template;
  engine::SceneNode* copy = engine::SceneBuilder::Instantiate(engine(), scene(), name, &node());
  auto* marker = copy ? copy->GetComponent<DirectionIndicator>() : nullptr;
  if (!marker) {
    engine::LogError("{}: the marker template \"{}\" is missing or has no DirectionIndicator", node().path(), name);
    // A copy without the component would stay in the scene with nothing tracking it, so it is
    // destroyed here.
    if (copy) scene().Destroy(copy);
    return nullptr;
  }
  marker->target = engine::Ref<engine::SceneNode>(target);
  marker->kind = KindName(kind);
  markers_.emplace_back(marker);
  return marker;
}

void DirectionIndicatorRegistry::Forget(const DirectionIndicator* marker) {
  // Also sweeps out references that have already gone null, not just the given marker.
  std::erase_if(markers_, [marker](const engine::Ref<DirectionIndicator>& m) { return !m || m.get() == marker; });
}

void DirectionIndicatorRegistry::Awake() {
  current = engine::Ref<DirectionIndicatorRegistry>(this);
}

void DirectionIndicatorRegistry::OnDestroy() {
  // If another registry has woken since, it is the current one and must survive this one's
  // destruction.
  if (current.get() == this) current = {};
}

}  // namespace Game::Scripts::Indicators
