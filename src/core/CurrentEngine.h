#pragma once
// The engine the game's static fronts (catalogue, saved records, tuning) work on.
#include "engine/app/Engine.h"

namespace Game::Scripts {

/// The running engine. Game code only runs inside one; calling this without one is a
/// programming error and stops the process with a logged message.
engine::Engine& CurrentEngine();

}  // namespace Game::Scripts
