#pragma once
// The developer panel: typed values set the game's time scale, add cash or energy, set the store
// level, or add experience through the normal level-up path. It exists only in a developer
// build or with --cheats; otherwise its node switches itself off and no player sees it.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class InputField;
class SceneNode;
}  // namespace engine

namespace Game::Scripts::MainUI {

class CheatPanel : public engine::Component {
 public:
  static constexpr int kAddExp = 500;

  engine::Ref<engine::InputField> timeScaleValue;
  engine::Ref<engine::InputField> cashValue;
  engine::Ref<engine::InputField> energyValue;
  engine::Ref<engine::InputField> levelValue;
  /// The window with the fields, shown and hidden by the panel's button.
  engine::Ref<engine::SceneNode> content;

  template <class V>
  void VisitFields(V& v) {
    v("timeScaleValue", timeScaleValue);
    v("cashValue", cashValue);
    v("energyValue", energyValue);
    v("levelValue", levelValue);
    v("content", content);
  }

  static void RegisterMethods();

  void Awake() override;

  void ToggleContent();
  void SetTimeScale();
  void AddCash();
  void AddEnergy();
  void SetLevel();
  void AddExp();
};

}  // namespace Game::Scripts::MainUI
