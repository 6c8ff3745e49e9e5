/*
 * Turns the "Open" and "Close" animation events into ActiveItem calls on the linked box, and
 * returns false for other names so the caller knows they were not handled.
 */
#include "src/floor/BoxAnimSupport.h"

#include "src/floor/CardBox.h"

namespace Game::Scripts::GamePlay {

void BoxAnimSupport::Open() {
  if (auto* box = main.get()) box->ActiveItem(true);
}

void BoxAnimSupport::Close() {
  if (auto* box = main.get()) box->ActiveItem(false);
}

bool BoxAnimSupport::OnAnimationEvent(std::string_view name) {
  if (name == "Open") {
    Open();
    return true;
  }
  if (name == "Close") {
    Close();
    return true;
  }
  return false;
}

}  // namespace Game::Scripts::GamePlay
