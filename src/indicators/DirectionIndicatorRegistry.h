#pragma once
// The direction indicators of the running scene: at most one on-screen marker per target and
// kind, made from the kind's template under the registry's node (a full-screen rectangle on the
// HUD canvas). A marker that is destroyed is forgotten.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::Indicators {

class DirectionIndicator;

/// The kinds of marker: the tutorial's arrow and a reward box's label.
enum class IndicatorKind { HideWaypoint, HideWaypoint2 };

class DirectionIndicatorRegistry : public engine::Component {
 public:
  /// The registry of the running scene, or null.
  static DirectionIndicatorRegistry* Instance();
  /// Registers `target` with the registry of the running scene; the existing marker when the
  /// target already has one of that kind; null without a registry or a template.
  static DirectionIndicator* CreateDirectionIndicator(engine::SceneNode* target, IndicatorKind kind);

  /// Marker templates by kind.
  std::string hideWaypointTemplate = "HideWaypoint";
  std::string hideWaypoint2Template = "HideWaypoint2";

  const std::vector<engine::Ref<DirectionIndicator>>& markers() const { return markers_; }
  /// The marker of `target` and `kind`, or null.
  DirectionIndicator* Find(const engine::SceneNode* target, IndicatorKind kind) const;
  void Forget(const DirectionIndicator* marker);

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("hideWaypointTemplate", hideWaypointTemplate);
    v("hideWaypoint2Template", hideWaypoint2Template);
  }

 private:
  DirectionIndicator* Create(engine::SceneNode* target, IndicatorKind kind);
  std::vector<engine::Ref<DirectionIndicator>> markers_;
};

const char* KindName(IndicatorKind kind);

}  // namespace Game::Scripts::Indicators
