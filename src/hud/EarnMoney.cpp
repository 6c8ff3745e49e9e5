/*
 * Shows a gained amount, fades it in and hides it again after a delay; each Init replaces the text
 * and restarts both.
 */
#include "src/hud/EarnMoney.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "src/core/CommonHelper.h"
#include "src/tern_library/common/DelayCallMaster.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::MainUI {

using Tern_Library::Common::TweenHelper;

void EarnMoney::Init(float value) {
  if (auto* text = tmp.get()) text->text = CommonHelper::ConvertMoney(value);
  node().SetActive(true);
  // A second gain while shown starts the second over.
  StopAllRoutines();
  if (auto* group = cvg.get()) {
    engine().tweens().KillTarget(group);
    TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, 1, 0.2f, true);
  }
  // The delayed step checks this Ref, as the component may be gone when the time is up.
  engine::Ref<EarnMoney> self(this);
  StartRoutine(Tern_Library::Common::DelayCallMaster::WaitAndDoIE(
      kShown,
      [self] {
        EarnMoney* earn = self.get();
        if (!earn) return;
        if (auto* group = earn->cvg.get()) {
          // A fade still running would write over the zero alpha set next.
          earn->engine().tweens().KillTarget(group);
          group->alpha = 0;
        }
        earn->node().SetActive(false);
      },
      true));
}

}  // namespace Game::Scripts::MainUI
