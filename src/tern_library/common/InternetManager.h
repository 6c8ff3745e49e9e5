#pragma once
// Internet reachability as the device reports it, and a wait for it.
#include <functional>

#include "engine/routine/Routine.h"

namespace engine {
class Component;
}

namespace Tern_Library::Common {

class InternetManager {
 public:
  /// The device reports some reachability.
  static bool IsInternetAvailable();
  /// Runs a routine on `host` that waits until the internet is available, then calls `callback`.
  /// It stops with the host, without calling back.
  static engine::RoutineHandle WaitInternet(engine::Component& host, std::function<void()> callback);
};

}  // namespace Tern_Library::Common
