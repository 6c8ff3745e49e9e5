/*
 * Fills the icon and text of a reward row, skipping an absent widget; the two-argument form
 * delegates the text.
 */
#include "src/hud/RewardItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Game::Scripts::MainUI {

void RewardItem::Init(const std::string& sp, const std::string& iName) {
  if (auto* i = icon.get()) i->sprite = sp;
  Init(iName);
}

void RewardItem::Init(const std::string& iName) {
  if (auto* t = txtName.get()) t->text = iName;
}

}  // namespace Game::Scripts::MainUI
