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
  // The player's moments.
  void CountTimeLookAround();
  void CountTimeMoveAround();
  void PickUpBox();
  void PickUpBox2();
  void PlaceProgress();
  void HideThrowBoxTut();
  /// The computer has finished opening: steps 13 and 18 move on.
  void TapPC();
  /// A tutorial caught in the price or ordering steps goes back to the computer step (13), one
  /// in the licence steps to 18; then the step is shown again.
  void ResetTutorial();
  /// A product went into the cart: step 14 moves on.
  void AddToCart();
  /// An order was paid: step 15 moves on.
  void BuyTutorial();
  /// The product list reached its bottom: step 22 moves on.
  void ScrollItem();
  /// The set-price button: step 8 moves on.
  void OnSetPriceClick();
  /// A price was confirmed: step 9 moves on a moment later.
  void SetPriceOnChangeOK();
  /// The computer's store tab: step 21 moves on.
  void ClickStoreTab();
  /// The computer's management tab: step 19 moves on.
  void ManagementClick();
  /// A licence was bought: step 20 moves on.
  void BuyLicenseSuccess();
  /// The current step is done: the next one is saved and shown.
  void NextTutorial();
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
