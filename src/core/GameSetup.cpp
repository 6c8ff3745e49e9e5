/*
 * Names the "Boot" scene, adds nothing to the run report and gives no completed-day count.
 */
#include "src/core/GameSetup.h"

#include "engine/app/Engine.h"
#include "engine/json/Json.h"

namespace Game::Scripts {

const char* BootSceneName() { return "Boot"; }

void FillRunReport(engine::Engine&, engine::Json&) {}

std::optional<int> CompletedDays(engine::Engine&) { return std::nullopt; }

}  // namespace Game::Scripts
