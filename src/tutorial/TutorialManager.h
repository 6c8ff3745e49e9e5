#pragma once
// The step-by-step tutorial. Only its saved step and the hook the economy calls exist yet; the
// steps themselves come with the tutorial work.
#include "engine/scene/Component.h"

namespace Game::Scripts {

class TutorialManager : public engine::Component {
 public:
  static constexpr int kCompleteTutorial = 24;

  /// The tutorial of the running scene, or null.
  static TutorialManager* instance();

  /// The saved step, 0 to 24 ("PlayerTutorialStep").
  static int currentStep();
  static void SetCurrentStep(int step);

  /// Re-evaluates the current step after a change in the game (cash gained, checkout left).
  void LoadStep();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Game::Scripts
