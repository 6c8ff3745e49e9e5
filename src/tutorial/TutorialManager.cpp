#include "src/tutorial/TutorialManager.h"

#include "src/core/PlayerDataPref.h"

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
