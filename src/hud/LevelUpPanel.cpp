#include "src/hud/LevelUpPanel.h"

namespace Game::Scripts::MainUI {

namespace {
LevelUpPanel* current = nullptr;
}

LevelUpPanel* LevelUpPanel::instance() { return current; }

void LevelUpPanel::Show() {
  // Unfinished: the level-up work shows the panel here.
}

void LevelUpPanel::Awake() { current = this; }

void LevelUpPanel::OnDestroy() {
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts::MainUI
