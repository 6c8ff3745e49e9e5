#pragma once
// Registers the settings folder's component types: the settings window, the language chooser
// and the language manager.

namespace Game::Scripts {

void RegisterSettingsComponents();

}  // namespace Game::Scripts
