/*
 * Fills the box panel from the box given to Show and fades it in, and fades it out in Hide. The
 * isShow flag gates both ways: Show does nothing until a Hide has cleared it, and Hide does
 * nothing unless something was shown.
 */
#include "src/hud/BoxInfo.h"

#include "engine/app/Engine.h"
#include "engine/locale/NumberFormat.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/ProductSOData.h"
#include "src/floor/CardBox.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::MainUI {

using Tern_Library::Common::TweenHelper;

namespace {
// Stops the running fade first, so a quick Hide after Show does not leave two tweens pulling the
// alpha in opposite directions.
void Fade(engine::CanvasGroup* group, float to) {
  if (!group) return;
  group->engine().tweens().KillTarget(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, to, 0.2f);
}
}  // namespace

void BoxInfo::Show(const GamePlay::CardBox* box) {
  if (isShow) return;
  const ProductSOData* product = box ? box->ItemData() : nullptr;
  // A null box and a box without a product both end up here.
  if (!product) {
    ShowBoxEmpty();
    return;
  }
  isShow = true;
  currentData = product;
  if (auto* i = icon.get()) i->sprite = product->itemIcon;
  if (auto* t = infoName.get()) t->OnChangeArguments(product->ShownName(engine()));
  if (auto* t = count.get()) t->OnChangeArguments(std::to_string(box->UnitCount()));
  if (auto* t = boxType.get()) {
    const engine::Vec3& s = box->size;
    using engine::NumberFormat;
    // A size of 2, 3 and 4 reads "2x3x4".
    t->OnChangeArguments(NumberFormat::General(s.x) + "x" + NumberFormat::General(s.y) + "x" +
                         NumberFormat::General(s.z));
  }
  Fade(cvg.get(), 1);
}

void BoxInfo::ShowBoxEmpty() {
  if (isShow) return;
  isShow = true;
  currentData = nullptr;
}

void BoxInfo::Hide() {
  if (!isShow) return;
  currentData = nullptr;
  isShow = false;
  Fade(cvg.get(), 0);
}

}  // namespace Game::Scripts::MainUI
