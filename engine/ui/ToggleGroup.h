#pragma once
// Keeps at most one of its toggles on; without allowSwitchOff exactly one, once it has started.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  template <class V>
  void VisitFields(V& v) {
    v("allowSwitchOff", allowSwitchOff);
  }

  void Start() override;

  bool AnyTogglesOn() const;
  /// The group's active toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;
  /// The group's active toggles, in the order they joined.
  std::vector<Toggle*> toggles() const;
  /// Switches every toggle off, even when the group does not allow it.
  void SetAllTogglesOff(bool notify = true);
  /// Turns the other toggles off because `toggle` turned on.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  /// With allowSwitchOff false: the first toggle on when none is, only the first when several are.
  void EnsureValidState();

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
