#pragma once
// Registers the settings folder's component types: the settings window and the language
// manager.

namespace Game::Scripts {

void RegisterSettingsComponents();

}  // namespace Game::Scripts
