#pragma once
// A fading group: multiplies the alpha of everything below it and can make its widgets
// non-interactable or let pointers pass through them. Groups combine down the hierarchy until
// one ignores its parents.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup;

/// What the groups above a node allow, combined.
struct UiGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// This state with `group` applied below it.
  UiGroupState Then(const CanvasGroup& group) const;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  /// Widgets below react to input.
  bool interactable = true;
  /// Graphics below can be hit by pointers; when false, pointers go to what lies underneath.
  bool blocksRaycasts = true;
  /// Groups above this one have no effect below it.
  bool ignoreParentGroups = false;

  template <class V>
  void VisitFields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

  /// The combined effect of the enabled groups on `node` and above it.
  static UiGroupState StateOf(const SceneNode& node);
};

}  // namespace engine
