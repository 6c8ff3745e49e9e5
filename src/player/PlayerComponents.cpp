/*
 * Puts the player's component types into the global registry under fixed text names, with the
 * default execution order for all of them.
 */
#include "src/player/PlayerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/player/ButtonHold.h"
#include "src/player/CameraFollow.h"
#include "src/player/ClickableObject.h"
#include "src/player/ColHelper.h"
#include "src/player/DeepCamera.h"
#include "src/player/FirstPersonView.h"
#include "src/player/Player.h"

namespace Game::Scripts {

void RegisterPlayerComponents() {
  using engine::ExecutionOrder::kDefault;
  using namespace GamePlay;
  auto& r = engine::ComponentRegistry::Global();
  // The text is the key a type is registered under, separate from the C++ name, so renaming a
  // class here leaves its key unchanged.
  r.Register<Character::Player>("Player", kDefault);
  r.Register<CameraFollow>("CameraFollow", kDefault);
  r.Register<DeepCamera>("DeepCamera", kDefault);
  r.Register<FirstPersonView>("FirstPersonView", kDefault);
  r.Register<ButtonHold>("ButtonHold", kDefault);
  r.Register<ColHelper>("ColHelper", kDefault);
  r.Register<ClickableObject>("ClickableObject", kDefault);
}

}  // namespace Game::Scripts
