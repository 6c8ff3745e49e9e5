/*
 * Enters the tutorial's component types and button methods in the global registry under text
 * names.
 */
#include "src/tutorial/TutorialComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "src/tutorial/LanguagePanel.h"
#include "src/tutorial/NotiInfo.h"
#include "src/tutorial/TutorialArrow.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

void RegisterTutorialComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<TutorialManager>("TutorialManager", engine::ExecutionOrder::kDefault);
  r.Register<NotiInfo>("NotiInfo", engine::ExecutionOrder::kDefault);
  // The arrow comes after the kDefault types, so that it turns towards where the camera ends up in
  // the frame.
  r.Register<TutorialArrow>("TutorialArrow", engine::ExecutionOrder::kLate);
  r.Register<LanguagePanel>("LanguagePanel", engine::ExecutionOrder::kDefault);
  // Callers find a method by its string, so the strings must stay as they are, odd spelling
  // included, even if the C++ method is renamed.
  r.RegisterMethod("HideWelCome", &TutorialManager::HideWelCome);
  r.RegisterMethod("HideTutorialObjective", &TutorialManager::HideTutorialObjective);
  r.RegisterMethod("SkipTutorial", &TutorialManager::SkipTutorial);
  r.RegisterMethod("HideLanguagePanel", &LanguagePanel::Hide);
  r.RegisterMethod("ClickStoreTab", &TutorialManager::ClickStoreTab);
  r.RegisterMethod("ManagementClick", &TutorialManager::ManagementClick);
}

}  // namespace Game::Scripts
