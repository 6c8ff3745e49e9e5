#include "src/customers/CustomerController.h"

namespace Game::Scripts::GamePlay {

CustomerController* CustomerController::instance = nullptr;

void CustomerController::Awake() {
  instance = this;
}

void CustomerController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace Game::Scripts::GamePlay
