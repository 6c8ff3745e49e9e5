/*
 * Shows a localized message in a given colour, or the item count of a box. Messages from
 * InitMessage destroy their own node after kLifetime unless isMain is set.
 */
#include "src/hud/GameMessage.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/tern_library/common/DelayCallMaster.h"

namespace Game::Scripts::MainUI {

namespace {
// key() returns a reference, so its fallback has to outlive the call.
const std::string kNone;
}

const std::string& GameMessage::key() const {
  return tmp ? tmp->currentKey : kNone;
}

void GameMessage::InitMessage(const std::string& key, const engine::Colour& aColor) {
  if (TextLocalizedChange* text = tmp.get()) {
    text->OnChangeKey(key, "");
    if (engine::Label* label = text->label()) label->colour = aColor;
  }
  node().SetActive(true);
  if (isMain) return;
  // The node may be destroyed earlier by other means, so the timer checks a Ref instead of keeping
  // a bare pointer.
  engine::Ref<engine::SceneNode> self(&node());
  // Real time, so messages shown while the game is paused by a panel still go.
  StartRoutine(Tern_Library::Common::DelayCallMaster::WaitAndDoIE(
      kLifetime,
      [self] {
        if (engine::SceneNode* n = self.get()) n->scene().Destroy(n);
      },
      true));
}

void GameMessage::UpdateItemInBox(int count) {
  if (TextLocalizedChange* text = tmp.get()) text->OnChangeKey("_boxItems", std::to_string(count));
  // Starts no timer of its own, so the count stays up after this call.
  node().SetActive(true);
}

void GameMessage::LoadTextItemInBox(int countItem) {
  UpdateItemInBox(countItem);
}

}  // namespace Game::Scripts::MainUI
