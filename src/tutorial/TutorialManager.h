#pragma once
// The step-by-step tutorial of the first day. The step is saved ("PlayerTutorialStep", 24 is
// finished); each step shows its objective, the pointing hand and, for places in the world, the
// arrow, and ends when the game reports the expected action through one of the hooks below. The
// hooks act only at their own step. Many parts of the game read the step to simplify the game
// while the tutorial runs.
//
// A restart, or closing the computer, in the middle of the price or ordering steps (8, 9, 14,
// 15) goes back to the computer step 13, and in the licence steps (18 to 20) back to 18.
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/tutorial/TutorialStage.h"

namespace engine {
class CanvasGroup;
}

namespace Game::Scripts {

class LanguagePanel;
class NotiInfo;
class TutorialArrow;

class TutorialManager : public engine::Component {
 public:
  enum TutorialStep {
    SetLanguage = 0,
    Welcome,
    FollowObjective,
    LookAround,
    MoveAround,
    TakeFreeBox,
    OpenBoxStep,
    PlaceItemToTheShelf,
    SetPriceClick,
    SetPriceChange,
    OpenShop,
    TapCheckOutStep,
    CompleteCheckout1,
    OpenLaptop,
    AddToCartStep,
    Buy,
    OrderProductStep,
    CompleteCheckout2,
    OpenLaptop2,
    ClickManagement,
    BuyLicense,
    ClickStore,
    ScrollItemStep,
    EndDay,
    CompleteTutorial,
  };
  static constexpr int kCompleteTutorial = CompleteTutorial;
  /// Steps 18 to 20 show their hints only from this much money on.
  static constexpr float kLicenceMoney = 40;
  /// Products to place at step 7.
  static constexpr int kProductsToPlace = 12;
  /// Seconds of looking (step 3) and of moving (step 4).
  static constexpr float kLookSeconds = 0.6f;

  /// The tutorial of the running scene, or null.
  static TutorialManager* instance();

  /// The saved step, 0 to 24 ("PlayerTutorialStep").
  static int currentStep();
  static void SetCurrentStep(int step);
  /// The step's name in lower case, as the step event reports it ("setlanguage").
  static std::string StepName(int step);

  engine::Ref<engine::SceneNode> tutorialInfo;
  engine::Ref<TutorialArrow> tutorialArrow;
  /// The HUD's objective box.
  engine::Ref<NotiInfo> notiInfo;
  engine::Ref<LanguagePanel> languagePanel;
  /// Products placed or customers served in the current counting step.
  float tutorialProgrss = 0;
  engine::Ref<engine::CanvasGroup> welcome, tutObjective, tutMoveRight, tutMoveLeft;
  engine::Ref<engine::SceneNode> freeBoxPos;
  engine::Ref<engine::SceneNode> arrowShelfPos, arrowCheckoutPos, arrowPCPos;
  engine::Ref<engine::SceneNode> lookFreeBox, lookShelf, lookOpenStore, lookPC;
  /// Where the player is put, facing the counter, once the store opens at step 10.
  engine::Ref<engine::SceneNode> checkoutStandPos;
  bool isLookTut = false;
  bool isMoveTut = false;
  bool completePerformCheckout = false;
  float lookTime = 0;
  float moveTime = 0;

  /// Game seconds from the gameplay scene's start to the end of the tutorial, once it ended in
  /// this scene.
  std::optional<double> secondsToComplete;

  /// What the tutorial moves outside its panels; set by the coordinator before Init.
  TutorialStage* stage = nullptr;

  /// Starts the tutorial at the saved step; called by the coordinator at start.
  void Init();
  /// Shows what the current step needs, after hiding everything.
  void LoadStep();
  /// The current step is done: its event is sent, the next one is saved and shown.
  void NextTutorial();
  /// A tutorial caught in the price or ordering steps goes back to 13, one in the licence
  /// steps to 18; then the step is shown again.
  void ResetTutorial();
  void HideAll();
  void ShowArrow(engine::SceneNode* parent);
  void HideArrow();
  /// A player who knows the game ends the tutorial from the welcome panel: the step is set to
  /// its end as if done and the events of the skipped steps are sent once.
  void SkipTutorial();

  // Hooks of the panels.
  void HideLanguagePanel();
  void HideWelCome();
  void HideTutorialObjective();
  // Hooks of the player.
  void CountTimeLookAround();
  void CountTimeMoveAround();
  void PickUpBox();
  void PickUpBox2();
  void PlaceProgress();
  void HideThrowBoxTut();
  // Hooks of the game's moments.
  void OpenBox();
  void ShowThrowBoxTut();
  void OpenStoreClick();
  void TapCheckOut();
  void PerformCheckout();
  void LeaveCheckout();
  /// The computer has finished opening: steps 13 and 18 move on.
  void TapPC();
  void AddToCart();
  void BuyTutorial();
  void OrderProduct();
  void ScrollItem();
  /// The set-price button: step 8 moves on.
  void OnSetPriceClick();
  /// A price was confirmed: step 9 moves on a moment later.
  void SetPriceOnChangeOK();
  void ClickStoreTab();
  /// The management tab: step 19 moves on (only there).
  void ManagementClick();
  void BuyLicenseSuccess();
  void EndDayClick();
  /// The first box of a delivery at step 17 gets the arrow.
  void ShowTutorialBox(engine::SceneNode& abox);

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("tutorialInfo", tutorialInfo);
    v("tutorialArrow", tutorialArrow);
    v("notiInfo", notiInfo);
    v("languagePanel", languagePanel);
    v("welcome", welcome);
    v("tutObjective", tutObjective);
    v("tutMoveRight", tutMoveRight);
    v("tutMoveLeft", tutMoveLeft);
    v("freeBoxPos", freeBoxPos);
    v("arrowShelfPos", arrowShelfPos);
    v("arrowCheckoutPos", arrowCheckoutPos);
    v("arrowPCPos", arrowPCPos);
    v("lookFreeBox", lookFreeBox);
    v("lookShelf", lookShelf);
    v("lookOpenStore", lookOpenStore);
    v("lookPC", lookPC);
    v("checkoutStandPos", checkoutStandPos);
  }

 private:
  void Objective(const std::string& key, const std::string& argument = {});
  void Hand(TutorialHand button);
  /// Moves on after `seconds` of game time; hooks of the step do nothing meanwhile.
  void NextAfter(float seconds);
  /// Sends the funnel point `value` when the saved counter stands at it.
  static void Drop(int value);
  void ShowPanel(engine::CanvasGroup* panel, float fadeSeconds);
  void FadeOutPanel(engine::CanvasGroup* panel, float seconds);
  void CountServed(const char* key, float cap, float target);
  void SpawnFreeBox();
  engine::Routine LookTutorial(engine::Vec3 target, float delay, bool nextAfter);
  engine::Routine LookAtCheckoutTable(float delay);
  bool HasLicenceMoney() const;

  void SetStep(int step);
  /// "tutorial_step_done" for `step`, unless it was reported before (a step repeated after a
  /// restart rule).
  static void ReportStepDone(int step);
  double sceneStart_ = 0;
  /// A delayed NextTutorial is on its way: the step is as good as left.
  bool advancing_ = false;
  /// The scripted customers of this visit of step 12 have been sent.
  bool customersSent_ = false;
};

}  // namespace Game::Scripts
