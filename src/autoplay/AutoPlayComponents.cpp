#include "src/autoplay/AutoPlayComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/autoplay/AutoPlayer.h"

namespace Game::Scripts::AutoPlay {

void RegisterAutoPlayComponents() {
  // The built-in player reads what this frame's gameplay showed.
  engine::ComponentRegistry::Global().Register<AutoPlayer>("AutoPlayer", engine::ExecutionOrder::kLate);
}

}  // namespace Game::Scripts::AutoPlay
