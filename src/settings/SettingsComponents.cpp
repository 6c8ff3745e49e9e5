/*
 * Puts the settings types into the global component registry under their names. Each panel is
 * registered first and then adds its own methods, while the language manager has no such second
 * step.
 */
#include "src/settings/SettingsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/settings/DesktopSettingPanel.h"
#include "src/settings/LocalizedManager.h"
#include "src/settings/SettingPanel.h"
#include "src/tutorial/LanguagePanel.h"

namespace Game::Scripts {

void RegisterSettingsComponents() {
  using engine::ExecutionOrder::kDefault;
  using namespace Settings;
  auto& r = engine::ComponentRegistry::Global();
  // Early order puts the language manager ahead of components at the default order, such as both
  // panels below.
  r.Register<LocalizedManager>("LocalizedManager", engine::ExecutionOrder::kEarly);
  r.Register<SettingPanel>("SettingPanel", kDefault);
  SettingPanel::RegisterMethods();
  r.Register<DesktopSettingPanel>("DesktopSettingPanel", kDefault);
  DesktopSettingPanel::RegisterMethods();
}

}  // namespace Game::Scripts
