#include "src/customers/BusinessController.h"

namespace Game::Scripts::GamePlay {

void BusinessController::Init() {
  initialised = true;
}

// Unfinished: candidates come with the cashier work.
void BusinessController::CheckSpawn() {}

}  // namespace Game::Scripts::GamePlay
