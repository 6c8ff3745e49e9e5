#pragma once
// One tab of the store computer: a toggle of its row and the page it shows while on.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/PersistentCall.h"
#include "src/tern_library/ads/ConstValue.h"

namespace engine {
class Toggle;
}

namespace Game::Scripts::UIComputer {

class ComputerToggle : public engine::Component {
 public:
  /// The tab's page.
  engine::Ref<engine::SceneNode> content;
  /// The toggle on the same node, taken when the tab is wired.
  engine::Ref<engine::Toggle> toggle;
  /// The toggle's changes reach this tab.
  bool isInit = false;
  /// The tab's interstitial placement.
  Tern_Library::NET::ConstValue::Inter value = Tern_Library::NET::ConstValue::Inter::ComputerBtnStore;
  /// Wired calls run each time the tab is switched on (tutorial hooks).
  std::vector<engine::PersistentCall> onClick;

  /// Switches the tab on (its row switches the others off) and requests its placement.
  void SetItemOn();
  void ItemIsOn();
  void ItemIsOff();
  bool isOn() const;

  void Awake() override;

  template <class V>
  void VisitFields(V& v) {
    v("content", content);
    v("value", value);
    v("onClick", onClick);
  }

 private:
  void Wire();
  void OnValueChanged(bool on);
  bool settingOn_ = false;
};

}  // namespace Game::Scripts::UIComputer
