#pragma once
// What the application needs to know about the game: its first scene and the fields it adds to
// the run report. Component types are registered in GameComponents.h.
#include <optional>
#include <string>

namespace engine {
class Engine;
class Json;
}  // namespace engine

namespace Game::Scripts {

/// The scene the application starts in: the splash, which loads the gameplay scene.
const char* BootSceneName();
/// Sets up the game's language before the first scene: the saved one, else the device's, or
/// `code` when given (kept as the saved choice); false with `error` for a code not offered.
bool StartLanguage(engine::Engine& engine, const std::string& code, std::string& error);
/// The gameplay scene, where tests and benchmarks may start directly.
const char* GameplaySceneName();
/// The intro video scene ("Intro"), which goes on to the gameplay scene.
const char* IntroSceneName();
/// Adds the game's fields to the run report.
void FillRunReport(engine::Engine& engine, engine::Json& report);
/// Days completed in the running game, or nothing while no gameplay scene runs.
std::optional<int> CompletedDays(engine::Engine& engine);

}  // namespace Game::Scripts
