#include "src/tutorial/TutorialManager.h"

#include "src/core/PlayerDataPref.h"
#include "src/tern_library/common/DelayCallMaster.h"

namespace Game::Scripts {

namespace {
TutorialManager* current = nullptr;
}

TutorialManager* TutorialManager::instance() {
  return current;
}

int TutorialManager::currentStep() {
  return PlayerDataPref::PlayerTutorialStep();
}

void TutorialManager::SetCurrentStep(int step) {
  PlayerDataPref::SetPlayerTutorialStep(step);
}

void TutorialManager::LoadStep() {
  // Unfinished: the tutorial work re-evaluates the current step here.
}

// Unfinished: the steps that wait for these moments come with the tutorial work.
void TutorialManager::Init() {}
void TutorialManager::OpenBox() {}
void TutorialManager::ShowThrowBoxTut() {}
void TutorialManager::OpenStoreClick() {}
void TutorialManager::LeaveCheckout() {}
void TutorialManager::CountTimeLookAround() {}
void TutorialManager::CountTimeMoveAround() {}
void TutorialManager::PickUpBox() {}
void TutorialManager::PickUpBox2() {}
void TutorialManager::PlaceProgress() {}
void TutorialManager::HideThrowBoxTut() {}

void TutorialManager::NextTutorial() {
  SetCurrentStep(currentStep() + 1);
  LoadStep();
}

namespace {
// Moves the tutorial on when it stands at `step`.
void NextAt(TutorialManager& tutorial, int step) {
  if (TutorialManager::currentStep() == step) tutorial.NextTutorial();
}
}  // namespace

void TutorialManager::TapPC() {
  if (currentStep() == 13 || currentStep() == 18) NextTutorial();
}

void TutorialManager::ResetTutorial() {
  const int step = currentStep();
  if (step >= 18 && step <= 20)
    SetCurrentStep(18);
  else if (step == 8 || step == 9 || step == 14 || step == 15)
    SetCurrentStep(13);
  LoadStep();
}

void TutorialManager::AddToCart() {
  NextAt(*this, 14);
}
void TutorialManager::BuyTutorial() {
  NextAt(*this, 15);
}
void TutorialManager::ScrollItem() {
  NextAt(*this, 22);
}
void TutorialManager::OnSetPriceClick() {
  NextAt(*this, 8);
}
void TutorialManager::ClickStoreTab() {
  NextAt(*this, 21);
}
void TutorialManager::ManagementClick() {
  NextAt(*this, 19);
}
void TutorialManager::BuyLicenseSuccess() {
  NextAt(*this, 20);
}

void TutorialManager::SetPriceOnChangeOK() {
  if (currentStep() != 9 || !isActiveAndEnabled()) return;
  StartRoutine(Tern_Library::Common::DelayCallMaster::WaitAndDoIE(0.3f, [self = engine::Ref<TutorialManager>(this)] {
    if (auto* t = self.get()) NextAt(*t, 9);
  }));
}
void TutorialManager::TapCheckOut() {}
void TutorialManager::PerformCheckout() {}
void TutorialManager::OrderProduct() {}
void TutorialManager::ShowTutorialBox(GamePlay::CardBox*) {}

void TutorialManager::Awake() {
  current = this;
}

void TutorialManager::OnDestroy() {
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts
