#pragma once
// The step-by-step tutorial. Only its saved step and the hooks the game calls exist yet; the
// steps themselves come with the tutorial work.
#include "engine/scene/Component.h"

namespace Game::Scripts {

namespace GamePlay {
class CardBox;
}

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
  /// Starts the tutorial at the saved step; called by the coordinator at start.
  void Init();
  // Hooks of the game's moments that tutorial steps wait for.
  void OpenBox();
  void ShowThrowBoxTut();
  void OpenStoreClick();
  void LeaveCheckout();
  /// The player stepped into a checkout at step 11.
  void TapCheckOut();
  /// A payment the player took is complete.
  void PerformCheckout();
  /// A delivery completed at step 16.
  void OrderProduct();
  /// The first box of a delivery at step 17.
  void ShowTutorialBox(GamePlay::CardBox* abox);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Game::Scripts
