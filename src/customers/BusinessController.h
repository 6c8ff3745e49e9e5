#pragma once
// The hired cashiers.
//
// Unfinished: restoring hired cashiers, candidates and shifts come with the cashier work; the
// coordinator already calls Init() at its place in the start-up order.
#include "engine/scene/Component.h"

namespace Game::Scripts::GamePlay {

class BusinessController : public engine::Component {
 public:
  /// Brings back the cashiers saved as hired.
  void Init();
  /// Tops up the job candidates; called when the hiring service is bought and when a day
  /// report closes.
  void CheckSpawn();
  bool initialised = false;
};

}  // namespace Game::Scripts::GamePlay
