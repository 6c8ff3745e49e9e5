#include "src/core/GameSetup.h"

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "src/tern_library/common/CommonComponents.h"

namespace Game::Scripts {

void RegisterGameComponents() { Tern_Library::Common::RegisterCommonComponents(); }

const char* BootSceneName() { return "Boot"; }

void FillRunReport(engine::Engine&, engine::Json&) {}

std::optional<int> CompletedDays(engine::Engine&) { return std::nullopt; }

}  // namespace Game::Scripts
