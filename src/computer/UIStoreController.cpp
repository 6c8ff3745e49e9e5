/*
 * Opens and closes the computer window and reports each visit to analytics. Both ActiveComputer
 * overloads show the window, choose tabs, scroll the lists to the top and record the location; one
 * uses the default tabs, the other a given index. OnStopComputer hides the window and reports the
 * end with the static spendCash and area.
 */
#include "src/computer/UIStoreController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "src/analytics/GameTracking.h"
#include "src/computer/ComputerToggle.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::UIComputer {

using Tern_Library::NET::ConstValue;

namespace {
void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}
}  // namespace

bool UIStoreController::IsOpen() const {
  return node().activeSelf();
}

void UIStoreController::OpenAnimation(bool tellTutorial) {
  node().SetActive(true);
  engine::SceneNode* panel = mainContent.get();
  // Without a panel the window still opens, but there is no animation and therefore no tutorial
  // call at its end.
  if (!panel) return;
  engine::TweenHandle opening = CommonHelper::ShowPopup(*panel);
  if (tellTutorial)
    opening.OnComplete([] {
      if (auto* tutorial = TutorialManager::instance()) tutorial->TapPC();
    });
}

void UIStoreController::ScrollAllToTop() {
  // Rows made by this opening need their sizes before the lists can be placed.
  engine().RequireService<engine::UiEventSystem>().UpdateLayout();
  for (const auto& s : allScrollInComputer)
    if (auto* scroll = s.get()) {
      // Leftover scrolling motion would carry the list away from the top again; position 1 is the
      // top.
      scroll->StopMovement();
      scroll->SetVerticalNormalizedPosition(1);
    }
}

void UIStoreController::ActiveComputer() {
  Click();
  OpenAnimation(true);
  // The default tabs go on first and the first top-level tab after them, so that one is the last
  // switched on.
  OpenWithComputer();
  if (!storeToggle.empty())
    if (auto* tab = storeToggle.front().get()) tab->SetItemOn();
  ScrollAllToTop();
  location = "computer";
  GameTracking::ShopStart(location);
}

void UIStoreController::ActiveComputer(int index, const std::string& aLocation, Type type) {
  Click();
  // Static, so it would otherwise carry over the amount from an earlier visit.
  spendCash = 0;
  OpenAnimation(false);
  // The negative test must come before the cast: -1 as size_t would be a huge number. An index out
  // of range leaves the tabs as they are.
  if (index >= 0 && static_cast<size_t>(index) < storeToggle.size())
    if (auto* tab = storeToggle[static_cast<size_t>(index)].get()) tab->SetItemOn();
  ScrollAllToTop();
  location = aLocation;
  openType = type;
  // Only a BUY visit is reported as a shop start.
  if (type == Type::BUY) GameTracking::ShopStart(location);
}

void UIStoreController::OpenWithComputer() {
  for (const auto& t : defaultStartUp)
    if (auto* tab = t.get()) tab->SetItemOn();
}

void UIStoreController::OnStopComputer() {
  if (auto* ads = AdBreaks::Current()) ads->CallInterAds(ConstValue::Inter::BtnCloseComputer);
  node().SetActive(false);
  if (auto* tutorial = TutorialManager::instance()) tutorial->ResetTutorial();
  GameTracking::ShopEnd("shop_end", location, spendCash, area);
}

void UIStoreController::RegisterMethods() {
  engine::ComponentRegistry::Global().RegisterMethod("OnStopComputer", &UIStoreController::OnStopComputer);
}

}  // namespace Game::Scripts::UIComputer
