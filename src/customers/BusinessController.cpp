#include "src/customers/BusinessController.h"

namespace Game::Scripts::GamePlay {

void BusinessController::Init() {
  initialised = true;
}

}  // namespace Game::Scripts::GamePlay
