/*
 * Drives a saved step number forward: a hook checks that its own step is current, then
 * NextTutorial reports that step, saves the next one and calls LoadStep, which clears the old
 * hints and shows the new ones. Some steps are left only after a delay or a turn of the player;
 * advancing_ marks that time, and SetStep clears it. The counting steps share tutorialProgrss, and
 * the two checkout steps also share completePerformCheckout, which the computer step between them
 * resets.
 */
#include "src/tutorial/TutorialManager.h"

#include <array>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "src/analytics/GameTracking.h"
#include "src/core/PlayerDataPref.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/LanguagePanel.h"
#include "src/tutorial/NotiInfo.h"
#include "src/tutorial/TutorialArrow.h"

namespace Game::Scripts {

using Tern_Library::Common::TweenHelper;

namespace {

TutorialManager* current = nullptr;

// Indexed by TutorialStep, so the order must match the enum. The size follows kCompleteTutorial,
// but a missing name would still compile and leave a null entry at the end.
constexpr std::array<const char*, TutorialManager::kCompleteTutorial + 1> kStepNames = {
    "setlanguage", "welcome",      "followobjective",     "lookaround",    "movearound",
    "takefreebox", "openbox",      "placeitemtotheshelf", "setpriceclick", "setpricechange",
    "openshop",    "tapcheckout",  "completecheckout1",   "openlaptop",    "addtocart",
    "buy",         "orderproduct", "completecheckout2",   "openlaptop2",   "clickmanagement",
    "buylicense",  "clickstore",   "scrollitem",          "endday",        "completetutorial"};

// Funnel points the tutorial reports itself.
constexpr int kDropWelcome = 1, kDropObjective = 2, kDropLook = 3, kDropMove = 4, kDropPickBox = 5, kDropOpenBox = 6,
              kDropPlace = 7, kDropOpenStore = 9, kDropCheckout = 10;

// Where the arrow sits on a box, above its lid.
const engine::Vec3 kArrowOnBox{0.03f, 0.964f, -0.015f};

void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

// Rounds to the nearest whole number, so a count of 2.9999 prints as 3 where a plain cast would
// give 2.
std::string Count(float progress) {
  return std::to_string(static_cast<int>(std::lround(progress)));
}

}  // namespace

TutorialManager* TutorialManager::instance() {
  return current;
}

int TutorialManager::currentStep() {
  return PlayerDataPref::PlayerTutorialStep();
}

void TutorialManager::SetCurrentStep(int step) {
  PlayerDataPref::SetPlayerTutorialStep(step);
}

std::string TutorialManager::StepName(int step) {
  // A value outside the table gets a made-up name such as "step25" instead of an out-of-range
  // read.
  if (step < 0 || step > kCompleteTutorial) return "step" + std::to_string(step);
  return kStepNames[static_cast<size_t>(step)];
}

// ---- the frame of every step ---------------------------------------------------------------------

void TutorialManager::Init() {
  // Read before ResetTutorial, whose LoadStep prints the count and, at CompleteCheckout1, sends
  // the customers only when it is 0.
  tutorialProgrss = PlayerDataPref::TutorialProgress();
  if (currentStep() <= AddToCartStep && stage)
    if (engine::SceneNode* shelf = stage->FirstShelfA()) {
      // A point found on the shelf replaces the wired one; without such a child the wired
      // reference stays.
      if (engine::SceneNode* arrowAt = shelf->Find("ArrowPos")) arrowShelfPos = engine::Ref<engine::SceneNode>(arrowAt);
      if (engine::SceneNode* lookAt = shelf->Find("LookPos")) lookShelf = engine::Ref<engine::SceneNode>(lookAt);
    }
  ResetTutorial();
}

void TutorialManager::ResetTutorial() {
  const int step = currentStep();
  // For example, a saved 15 (Buy) becomes 13, while 16 (OrderProductStep) is in neither group and
  // stays 16.
  if (step >= OpenLaptop2 && step <= BuyLicense)
    SetCurrentStep(OpenLaptop2);
  else if (step == SetPriceClick || step == SetPriceChange || step == AddToCartStep || step == Buy)
    SetCurrentStep(OpenLaptop);
  LoadStep();
}

void TutorialManager::NextTutorial() {
  const int step = currentStep();
  // The last step has no successor: without this, a late call would save 25.
  if (step >= kCompleteTutorial) return;
  ReportStepDone(step);
  // LoadStep reads the saved step, so the new one has to be stored first.
  SetStep(step + 1);
  LoadStep();
}

void TutorialManager::NextAfter(float seconds) {
  if (advancing_) return;
  advancing_ = true;
  const int step = currentStep();
  engine::Ref<TutorialManager> self(this);
  // The values go in as parameters because a coroutine copies those into its frame. Captures would
  // live in the lambda object, a temporary that is gone when the wait ends.
  StartRoutine([](engine::Ref<TutorialManager> me, int leaving, float wait) -> engine::Routine {
    co_await engine::WaitSeconds{wait};
    if (TutorialManager* t = me.get(); t && currentStep() == leaving) t->NextTutorial();
  }(self, step, seconds));
}

// Panels are not touched here, so one that is fading out can finish while the next step is already
// shown.
void TutorialManager::HideAll() {
  if (auto* info = notiInfo.get()) info->Hide();
  if (auto* info = tutorialInfo.get()) info->SetActive(false);
  HideArrow();
  if (stage) stage->HideHand();
}

void TutorialManager::ShowArrow(engine::SceneNode* parent) {
  TutorialArrow* arrow = tutorialArrow.get();
  if (!arrow || !parent) return;
  // The arrow moves by changing its parent: local zero puts it on the parent's origin and it
  // follows a parent that moves. A caller that wants an offset sets the local position afterwards.
  arrow->node().SetParent(parent, false);
  arrow->node().SetLocalPosition(engine::Vec3(0));
  arrow->node().SetActive(true);
}

void TutorialManager::HideArrow() {
  TutorialArrow* arrow = tutorialArrow.get();
  if (!arrow) return;
  arrow->node().SetActive(false);
  // Taken back under the manager, so that it no longer hangs on a box the player may carry off or
  // throw away.
  arrow->node().SetParent(&node(), false);
  arrow->node().SetLocalPosition(engine::Vec3(0));
}

void TutorialManager::Objective(const std::string& key, const std::string& argument) {
  if (auto* info = notiInfo.get()) info->SetTextInfo("_tutorial", key, argument, true);
}

void TutorialManager::Hand(TutorialHand button) {
  if (stage) stage->ShowHand(button);
}

bool TutorialManager::HasLicenceMoney() const {
  return PlayerDataPref::userData().money >= kLicenceMoney;
}

void TutorialManager::Drop(int value) {
  GameTracking::ReachDropPoint(value);
}

void TutorialManager::ShowPanel(engine::CanvasGroup* panel, float fadeSeconds) {
  if (!panel) return;
  // A fade-out still running on this panel would switch its node off at the end, so it is killed
  // before the panel is shown.
  engine().tweens().KillTarget(panel);
  panel->node().SetActive(true);
  panel->interactable = true;
  panel->blocksRaycasts = true;
  if (fadeSeconds > 0)
    TweenHelper::TweenChangeAlphaCanvasGroup(*panel, 0, 1, fadeSeconds);
  else
    panel->alpha = 1;
}

void TutorialManager::FadeOutPanel(engine::CanvasGroup* panel, float seconds) {
  if (!panel) return;
  // Input is cut at once although the picture takes `seconds` to go, so a second tap cannot hit
  // the leaving panel.
  panel->interactable = false;
  panel->blocksRaycasts = false;
  // Has to come before the new tween, which works on the same panel and would otherwise be killed
  // too.
  engine().tweens().KillTarget(panel);
  engine::Ref<engine::CanvasGroup> target(panel);
  TweenHelper::TweenChangeAlphaCanvasGroup(*panel, 0, seconds).OnComplete([target] {
    if (auto* p = target.get()) p->node().SetActive(false);
  });
}

// The same step can be loaded several times, for instance by ResetTutorial, so each case must bear
// being repeated.
void TutorialManager::LoadStep() {
  HideAll();
  const int step = currentStep();
  // Called for every step with the condition as its argument, so that leaving ScrollItemStep also
  // takes the hint away; HideAll does not do it.
  if (stage) stage->ShowScrollHint(step == ScrollItemStep);
  switch (step) {
    case SetLanguage:
      if (auto* panel = languagePanel.get()) panel->Show();
      break;
    case Welcome:
      ShowPanel(welcome.get(), 0);
      break;
    case FollowObjective:
      Objective("_objective");
      ShowPanel(tutObjective.get(), 0.2f);
      break;
    case LookAround:
      Objective("_lookAround");
      if (engine::CanvasGroup* hint = tutMoveRight.get()) {
        ShowPanel(hint, 0);
        hint->node().SetLocalScale(engine::Vec3(0));
        engine::TweenScale(hint->node(), engine::Vec3(1), 0.2f);
      }
      // CountTimeLookAround adds no time until this is set.
      isLookTut = true;
      break;
    case MoveAround:
      Objective("_moveAround");
      if (engine::CanvasGroup* hint = tutMoveLeft.get()) {
        ShowPanel(hint, 0);
        hint->node().SetLocalScale(engine::Vec3(0));
        engine::TweenScale(hint->node(), engine::Vec3(1), 0.2f).SetDelay(0.15f);
      }
      isMoveTut = true;
      break;
    case TakeFreeBox:
      Objective("_takeFreeBox");
      // A restart at this step without any box to take (the free box was never saved) would
      // leave the player stuck: it comes again.
      if (stage && stage->BoxesInStore() == 0)
        SpawnFreeBox();
      else
        Hand(TutorialHand::PickUp);
      break;
    case OpenBoxStep:
      Objective("_openBox");
      Hand(TutorialHand::OpenBox);
      break;
    case PlaceItemToTheShelf:
      Objective("_placeItemToTheShelf", Count(tutorialProgrss));
      ShowArrow(arrowShelfPos.get());
      Hand(TutorialHand::Place);
      break;
    case SetPriceClick:
      Objective("_setPriceClick");
      // The HUD's button reports OnSetPriceClick at once, which moves on, then opens the popup
      // for the label in view.
      if (stage) stage->PressSetPrice();
      // The call above can come back through OnSetPriceClick and load the next step, so nothing
      // that relies on `step` may follow it here.
      break;
    case SetPriceChange:
      Objective("_setPriceClick");
      if (stage) stage->ThrowAwayCarriedBox();
      break;
    case OpenShop:
      Objective("_tutOpenShop");
      Hand(TutorialHand::OpenStore);
      if (lookOpenStore) StartRoutine(LookTutorial(lookOpenStore->position(), 0.5f, false));
      break;
    case TapCheckOutStep:
      Objective("_tutCheckOut");
      ShowArrow(arrowCheckoutPos.get());
      Hand(TutorialHand::Checkout);
      break;
    case CompleteCheckout1:
      Objective("_checkout", Count(tutorialProgrss));
      if (tutorialProgrss == 0 && !customersSent_ && stage) {
        // Once per visit of the step: the step is shown again after every money gain.
        customersSent_ = true;
        // A frame later: at the scene's start the street and its navigation are not in place yet.
        StartRoutine([](engine::Ref<TutorialManager> me) -> engine::Routine {
          co_await engine::NextFrame{};
          if (TutorialManager* t = me.get(); t && t->stage && currentStep() == CompleteCheckout1)
            t->stage->SpawnDefaultCustomers();
        }(engine::Ref<TutorialManager>(this)));
      }
      // HideAll has just taken the hand away, so a step shown again after the last needed customer
      // gets its hint back.
      if (completePerformCheckout) Hand(TutorialHand::LeaveCheckout);
      break;
    case OpenLaptop:
      // The count and the flag left by CompleteCheckout1 are cleared here, so that
      // CompleteCheckout2 starts from 0.
      tutorialProgrss = 0;
      completePerformCheckout = false;
      Objective("_openPC");
      Hand(TutorialHand::Computer);
      ShowArrow(arrowPCPos.get());
      break;
    case AddToCartStep:
      Objective("_tutOrder");
      Hand(TutorialHand::AddToCart);
      break;
    case Buy:
      Objective("_tutOrder");
      Hand(TutorialHand::Buy);
      break;
    case OrderProductStep:
      Hand(TutorialHand::SkipDelivery);
      break;
    case CompleteCheckout2:
      Objective("_checkout2", Count(tutorialProgrss));
      if (completePerformCheckout) Hand(TutorialHand::LeaveCheckout);
      break;
    case OpenLaptop2:
      tutorialProgrss = 0;
      // Below kLicenceMoney the step stands without hints until it is loaded again with enough
      // money. Only the hints depend on it: TapPC moves on from here either way.
      if (!HasLicenceMoney()) break;
      completePerformCheckout = false;
      ShowArrow(arrowPCPos.get());
      Hand(TutorialHand::Computer);
      Objective("_tutBuyLicense");
      break;
    case ClickManagement:
      if (!HasLicenceMoney()) break;
      Objective("_tutBuyLicense");
      Hand(TutorialHand::Management);
      break;
    case BuyLicense:
      if (!HasLicenceMoney()) break;
      Objective("_tutBuyLicense");
      Hand(TutorialHand::BuyLicense);
      break;
    case ClickStore:
      Hand(TutorialHand::StoreTab);
      break;
    case EndDay:
      Hand(TutorialHand::EndDay);
      break;
    // Reached by ScrollItemStep, whose hint was set before the switch, and by the finished
    // tutorial, which needs none.
    default:
      break;
  }
}

// ---- steps 0 to 4: panels, looking and moving ---------------------------------------------------

void TutorialManager::HideLanguagePanel() {
  if (currentStep() != SetLanguage || advancing_) return;
  NextTutorial();
  GameTracking::SetLanguage();
}

void TutorialManager::HideWelCome() {
  if (currentStep() != Welcome || advancing_) return;
  // A true FirstOpen means the first opening has already been handled. SkipTutorial holds the same
  // block, as the player can leave the welcome panel by either button.
  if (!PlayerDataPref::FirstOpen()) {
    PlayerDataPref::SetFirstOpen(true);
    GameTracking::TrackFirstOpen();
    Tern_Library::NET::AdsManager::ShowBanner();
  }
  Click();
  FadeOutPanel(welcome.get(), 0.2f);
  Drop(kDropWelcome);
  NextTutorial();
}

void TutorialManager::SkipTutorial() {
  const int step = currentStep();
  if (step != Welcome || advancing_) return;
  if (!PlayerDataPref::FirstOpen()) {
    PlayerDataPref::SetFirstOpen(true);
    GameTracking::TrackFirstOpen();
    Tern_Library::NET::AdsManager::ShowBanner();
  }
  Click();
  FadeOutPanel(welcome.get(), 0.2f);
  // From the welcome panel this covers steps 1 to 23 in order; CompleteTutorial itself gets no
  // event.
  for (int s = step; s < kCompleteTutorial; ++s) ReportStepDone(s);
  SetStep(kCompleteTutorial);
  LoadStep();
}

void TutorialManager::HideTutorialObjective() {
  if (currentStep() != FollowObjective || advancing_) return;
  Click();
  FadeOutPanel(tutObjective.get(), 0.2f);
  Drop(kDropObjective);
  NextTutorial();
}

void TutorialManager::CountTimeLookAround() {
  if (!isLookTut || currentStep() != LookAround) return;
  // Each call adds a whole frame's time, so it must come at most once a frame and only while the
  // player looks around. At 60 frames a second the step takes about 37 calls.
  lookTime += time().deltaTime();
  if (lookTime <= kLookSeconds) return;
  isLookTut = false;
  FadeOutPanel(tutMoveRight.get(), 0.2f);
  Drop(kDropLook);
  NextTutorial();
}

void TutorialManager::CountTimeMoveAround() {
  if (!isMoveTut || currentStep() != MoveAround) return;
  moveTime += time().deltaTime();
  if (moveTime <= kLookSeconds) return;
  isMoveTut = false;
  if (engine::CanvasGroup* hint = tutMoveLeft.get()) {
    hint->interactable = false;
    hint->blocksRaycasts = false;
    engine::Ref<engine::CanvasGroup> target(hint);
    // The hint shrinks instead of fading; its node goes off only at the end, or the shrinking
    // would not be seen.
    engine::TweenScale(hint->node(), engine::Vec3(0), 0.2f).OnComplete([target] {
      if (auto* p = target.get()) p->node().SetActive(false);
    });
  }
  Drop(kDropMove);
  // Step 5 brings the free box when it is shown.
  NextTutorial();
}

void TutorialManager::SpawnFreeBox() {
  if (!stage) return;
  // Without a wired spawn point the box appears at the manager's own position.
  const engine::Vec3 at = freeBoxPos ? freeBoxPos->position() : node().position();
  engine::SceneNode* box = stage->SpawnFreeBox(at);
  if (!box) return;
  ShowArrow(box);
  // ShowArrow has just set the local position to zero, so the lift above the lid must come after
  // it.
  if (TutorialArrow* arrow = tutorialArrow.get()) arrow->node().SetLocalPosition(kArrowOnBox);
  if (lookFreeBox) StartRoutine(LookTutorial(lookFreeBox->position(), 0.5f, false));
  Hand(TutorialHand::PickUp);
}

// ---- steps 5 to 9: the free box, the shelf and the price ----------------------------------------

void TutorialManager::PickUpBox() {
  if (currentStep() != TakeFreeBox || advancing_) return;
  if (stage) {
    // The look that SpawnFreeBox started may still hold the player.
    stage->ReleasePlayer();
    stage->HideHand();
  }
  HideArrow();
  Drop(kDropPickBox);
  NextTutorial();
}

void TutorialManager::PickUpBox2() {
  // Takes away the arrow that ShowTutorialBox put on a delivered box; the step itself goes on.
  if (currentStep() == CompleteCheckout2) HideArrow();
}

void TutorialManager::OpenBox() {
  if (currentStep() != OpenBoxStep || advancing_) return;
  Drop(kDropOpenBox);
  // The look runs beside the change of step: it gets false because NextTutorial is called right
  // here.
  if (lookShelf) StartRoutine(LookTutorial(lookShelf->position(), 0.5f, false));
  NextTutorial();
}

void TutorialManager::PlaceProgress() {
  if (currentStep() != PlaceItemToTheShelf || advancing_) return;
  // The twelfth product shows 12, then the count is cleared and the step ends 0.15 seconds later.
  // Meanwhile advancing_ keeps a thirteenth from counting.
  tutorialProgrss += 1;
  if (tutorialProgrss == 1) {
    if (stage) stage->ReleasePlayer();
    Drop(kDropPlace);
  }
  Objective("_placeItemToTheShelf", Count(tutorialProgrss));
  if (tutorialProgrss >= kProductsToPlace) {
    tutorialProgrss = 0;
    if (stage) stage->HideHand();
    NextAfter(0.15f);
  }
}

void TutorialManager::OnSetPriceClick() {
  if (currentStep() != SetPriceClick || advancing_) return;
  if (stage) {
    stage->HideHand();
    stage->ReleasePlayer();
  }
  NextTutorial();
}

void TutorialManager::SetPriceOnChangeOK() {
  if (currentStep() != SetPriceChange) return;
  // Needs no advancing_ check of its own: NextAfter returns at once while a move is pending.
  NextAfter(0.3f);
}

// ---- steps 10 to 12: the store opens, the first customers ---------------------------------------

void TutorialManager::OpenStoreClick() {
  if (currentStep() != OpenShop || advancing_) return;
  HideArrow();
  // The move takes 0.4 seconds but the step changes after 0.2, so the checkout hints appear while
  // the player is still on the way.
  StartRoutine(LookAtCheckoutTable(0));
  Drop(kDropOpenStore);
  NextAfter(0.2f);
}

void TutorialManager::TapCheckOut() {
  if (currentStep() != TapCheckOutStep || advancing_) return;
  if (stage) stage->HideHand();
  HideArrow();
  Drop(kDropCheckout);
  NextTutorial();
}

void TutorialManager::CountServed(const char* key, float cap, float target) {
  // Customers beyond the target no longer count; the text is written again with the target.
  if (completePerformCheckout) {
    Objective(key, Count(target));
    return;
  }
  if (tutorialProgrss < cap) {
    tutorialProgrss += 1;
    Objective(key, Count(tutorialProgrss));
  }
  if (tutorialProgrss == target) {
    completePerformCheckout = true;
    Hand(TutorialHand::LeaveCheckout);
  }
}

void TutorialManager::PerformCheckout() {
  const int step = currentStep();
  // Starting from 0 with target 2, the first customer shows 1, the second shows 2 and brings the
  // leave hint, and a third still shows 2.
  if (step == CompleteCheckout1) CountServed("_checkout", 3, 2);
  if (step == CompleteCheckout2) CountServed("_checkout2", 6, 5);
}

void TutorialManager::LeaveCheckout() {
  const int step = currentStep();
  if (!completePerformCheckout || advancing_ || (step != CompleteCheckout1 && step != CompleteCheckout2)) return;
  // Set by hand, since this path does not use NextAfter. LookTutorial moves on about 0.95 seconds
  // later without checking the step, so a second call in that time would skip one.
  advancing_ = true;
  if (lookPC)
    StartRoutine(LookTutorial(lookPC->position(), 0.5f, true));
  else
    NextTutorial();
}

// ---- steps 13 to 23: the computer, the order, the licence and the end of the day ----------------

void TutorialManager::TapPC() {
  const int step = currentStep();
  if ((step != OpenLaptop && step != OpenLaptop2) || advancing_) return;
  HideArrow();
  NextTutorial();
}

namespace {
// Moves the tutorial on when it stands at `step`.
void NextAt(TutorialManager& tutorial, int step) {
  // Serves hooks with nothing to tidy up themselves, as LoadStep hides the old hand and arrow.
  // advancing_ is private to the class, so the callers test it first.
  if (TutorialManager::currentStep() == step) tutorial.NextTutorial();
}
}  // namespace

void TutorialManager::AddToCart() {
  if (!advancing_) NextAt(*this, AddToCartStep);
}
void TutorialManager::BuyTutorial() {
  if (!advancing_) NextAt(*this, Buy);
}
void TutorialManager::OrderProduct() {
  if (!advancing_) NextAt(*this, OrderProductStep);
}
void TutorialManager::ScrollItem() {
  if (!advancing_) NextAt(*this, ScrollItemStep);
}
void TutorialManager::ClickStoreTab() {
  if (!advancing_) NextAt(*this, ClickStore);
}
// Only at its own step: advancing here on money alone would skip steps and run past the end.
void TutorialManager::ManagementClick() {
  if (!advancing_) NextAt(*this, ClickManagement);
}
void TutorialManager::BuyLicenseSuccess() {
  if (!advancing_) NextAt(*this, BuyLicense);
}
void TutorialManager::EndDayClick() {
  if (!advancing_) NextAt(*this, EndDay);
}

void TutorialManager::ShowTutorialBox(engine::SceneNode& abox) {
  if (currentStep() != CompleteCheckout2) return;
  ShowArrow(&abox);
  if (TutorialArrow* arrow = tutorialArrow.get()) arrow->node().SetLocalPosition(kArrowOnBox);
}

void TutorialManager::ShowThrowBoxTut() {
  if (currentStep() == CompleteCheckout2 && stage) stage->ShowThrowHint();
}

void TutorialManager::HideThrowBoxTut() {
  if (currentStep() == CompleteCheckout2 && stage) stage->HideHand();
}

// ---- timed sequences ----------------------------------------------------------------------------

engine::Routine TutorialManager::LookTutorial(engine::Vec3 target, float delay, bool nextAfter) {
  // `target` is taken by value because the routine outlives the call, and `stage` is tested again
  // after the waits as it may have been cleared meanwhile.
  if (stage) stage->LockPlayer();
  co_await engine::WaitSeconds{delay};
  if (stage) {
    stage->FadeButtons(0, 0.3f);
    stage->TurnPlayerTo(target, 0.35f);
  }
  // The first wait matches the length of the turn, the second rests on the target before the
  // buttons come back.
  co_await engine::WaitSeconds{0.35f};
  co_await engine::WaitSeconds{0.1f};
  if (stage) stage->FadeButtons(1, 0.3f);
  // The next step is shown before the player is freed. Those reached this way, 13 and 18, take no
  // lock of their own, so the release below undoes nothing.
  if (nextAfter) NextTutorial();
  if (stage) stage->ReleasePlayer();
}

engine::Routine TutorialManager::LookAtCheckoutTable(float delay) {
  if (stage) stage->LockPlayer();
  co_await engine::WaitSeconds{delay};
  if (stage && checkoutStandPos)
    stage->MovePlayerTo(checkoutStandPos->position(), checkoutStandPos->eulerAngles(), 0.4f);
  // Matches the length of the move. Without a wired stand position the player stays in place and
  // only waits out the lock.
  co_await engine::WaitSeconds{0.4f};
  if (stage) stage->ReleasePlayer();
}

void TutorialManager::ReportStepDone(int step) {
  // The saved value is the highest step reported so far. With 14 reported, a tutorial sent back
  // from 15 to 13 sends nothing for 13 and 14 and resumes with 15.
  if (step <= PlayerDataPref::TutorialStepReported()) return;
  GameTracking::TutorialStepDone(StepName(step));
  PlayerDataPref::SetTutorialStepReported(step);
}

void TutorialManager::SetStep(int step) {
  // Cleared before LoadStep runs: at SetPriceClick that presses the price button itself, and
  // OnSetPriceClick would ignore the press while advancing_ is set.
  advancing_ = false;
  customersSent_ = false;
  SetCurrentStep(step);
  // Set only on reaching the end, so a scene that starts with the tutorial finished leaves it
  // empty.
  if (step == kCompleteTutorial) secondsToComplete = time().time() - sceneStart_;
}

void TutorialManager::Awake() {
  current = this;
  sceneStart_ = time().time();
}

void TutorialManager::OnDestroy() {
  // Another manager may have registered itself in the meantime; its entry must survive the end of
  // this one.
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts
