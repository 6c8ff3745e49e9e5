/*
 * Registers the game's components with the engine by calling each module's own registration
 * function, then adds the coordinator's three directly to the global registry. A new module has to
 * be called from here, and a new coordinator component added at the end.
 */
#include "src/coordinator/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "sdk/billing/SandboxPurchaseSheet.h"
#include "src/autoplay/AutoPlayComponents.h"
#include "src/computer/ComputerComponents.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/coordinator/GameManager.h"
#include "src/coordinator/ShopIAP.h"
#include "src/core/CoreComponents.h"
#include "src/core/GameDataManager.h"
#include "src/customers/BusinessController.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/CustomerComponents.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/FloorComponents.h"
#include "src/floor/MyStore.h"
#include "src/floor/SkyTime.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/HudComponents.h"
#include "src/indicators/IndicatorComponents.h"
#include "src/player/Player.h"
#include "src/player/PlayerComponents.h"
#include "src/settings/SettingsComponents.h"
#include "src/tern_library/audio/AudioComponents.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tern_library/services/ServiceComponents.h"
#include "src/tutorial/TutorialComponents.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

void RegisterGameComponents() {
  Tern_Library::Common::RegisterCommonComponents();
  Tern_Library::Audio::RegisterAudioComponents();
  sdk::SandboxPurchaseSheet::Register();
  Tern_Library::NET::RegisterServiceComponents();
  RegisterCoreComponents();
  RegisterIndicatorComponents();
  RegisterTutorialComponents();
  RegisterFloorComponents();
  RegisterCustomerComponents();
  RegisterComputerComponents();
  RegisterSettingsComponents();
  RegisterHudComponents();
  RegisterPlayerComponents();
  AutoPlay::RegisterAutoPlayComponents();

  auto& r = engine::ComponentRegistry::Global();
  // The coordinator replaces the player record that every other gameplay component reads, so it
  // wakes before all of them.
  r.Register<GameManager>("GameManager", engine::ExecutionOrder::kFirst + 1);
  GameManager::RegisterMethods();
  // Its Start takes GameManager::instance and the saved hour from the player record, so it must
  // stay behind the coordinator in this order.
  r.Register<DayNightCycle>("DayNightCycle", engine::ExecutionOrder::kEarly);
  r.Register<ShopIAP>("ShopIAP", engine::ExecutionOrder::kDefault);
}

}  // namespace Game::Scripts
