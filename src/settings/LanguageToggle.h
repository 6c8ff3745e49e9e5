#pragma once
// One language of the language chooser: a toggle in the chooser's group, and the mark shown
// while it is the chosen one.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/settings/LocalizedManager.h"

namespace engine {
class Toggle;
class SceneNode;
}  // namespace engine

namespace Game::Scripts::Settings {

class LanguageToggle : public engine::Component {
 public:
  LocalizedManager::Language language = LocalizedManager::Language::English;
  engine::Ref<engine::Toggle> toggle;
  /// The selection mark.
  engine::Ref<engine::SceneNode> selected;
  /// The next switching-on is the panel showing the saved choice: no click sound.
  bool isInit = false;

  template <class V>
  void VisitFields(V& v) {
    v("language", language);
    v("toggle", toggle);
    v("selected", selected);
  }

  /// Listens to its toggle (the panel calls it once).
  void Init();
  /// The toggle went on: the language changes.
  void ToggleIsOn();
  /// Shows the selection mark when the toggle is on.
  void ShowSelected();
};

}  // namespace Game::Scripts::Settings
