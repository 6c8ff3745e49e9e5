/*
 * Runs on every enable: the derived page builds its rows once, then only refreshes them.
 */
#include "src/computer/TabViewBase.h"

namespace Game::Scripts::UIComputer {

void TabViewBase::Init() {
  if (!isInit) {
    // Set before building, so a nested Init would refresh rather than build twice.
    isInit = true;
    InstantiateAndInitializeItems();
    return;
  }
  ReInitializeItems();
}

void TabViewBase::OnEnable() {
  Init();
}

}  // namespace Game::Scripts::UIComputer
