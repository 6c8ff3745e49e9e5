/*
 * Decides from the store level whether a service row is covered and whether it may be bought.
 */
#include "src/computer/ServiceItem.h"

#include "src/computer/ManagementView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/HudNotices.h"
#include "src/core/PlayerDataPref.h"

namespace Game::Scripts::UIComputer {

bool ServiceItem::Unlocked() const {
  // The unlock level itself counts: with levelUnlock 3, level 2 is locked and 3 is open.
  return PlayerDataPref::userData().storeLevel >= levelUnlock;
}

void ServiceItem::ReInit() {
  if (auto* t = requiredText.get()) t->OnChangeArguments(std::to_string(levelUnlock));
  if (auto* cover = btnRequired.get()) cover->SetActive(!Unlocked());
}

bool ServiceItem::CanBuy() const {
  if (Unlocked()) return true;
  if (auto* hud = HudNotices::Current()) hud->ShowMessage(ManagementView::kLevelTooLow, HudNotices::Tone::Bad);
  return false;
}

}  // namespace Game::Scripts::UIComputer
