/*
 * Sells the hiring of cashiers once, for energy, with the saved WorkerHire flag deciding both
 * whether the button shows and whether Buy goes on.
 */
#include "src/computer/HireCashierItem.h"

#include "src/core/PlayerDataPref.h"
#include "src/customers/BusinessController.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::UIComputer {

void HireCashierItem::ReInit() {
  ServiceItem::ReInit();
  if (auto* b = btnBuy.get()) b->SetActive(!PlayerDataPref::WorkerHire());
}

void HireCashierItem::Buy() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  if (PlayerDataPref::WorkerHire() || !CanBuy()) return;
  if (!PlayerDataPref::userData().SpendEnergy(price)) return;
  // Set only after the energy is taken, and before CheckSpawn, so that the flag is already true
  // when that runs.
  PlayerDataPref::SetWorkerHire(true);
  if (auto* cashiers = GamePlay::BusinessController::Current()) cashiers->CheckSpawn();
  if (auto* b = btnBuy.get()) b->SetActive(false);
}

}  // namespace Game::Scripts::UIComputer
