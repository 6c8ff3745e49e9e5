/*
 * Asks for a star rating as one step in the HUD's panel queue. Show freezes the clock and resets
 * the popup, StarClick switches between the start, bad and good groups, and Submit records a good
 * rating before closing through Hide. Hide restarts the clock and passes the queue on.
 */
#include "src/hud/ReviewPopup.h"

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::MainUI {

using Tern_Library::Common::TweenHelper;

namespace {
constexpr float kSwitch = 0.2f;

void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

void Next() {
  if (auto* hud = UIController::Instance()) hud->ShowWaitingPanel();
}

// Stops a running fade first, which would otherwise overwrite the alpha set here.
void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
  if (auto* g = group.get()) {
    g->engine().tweens().KillTarget(g);
    g->alpha = alpha;
  }
}
}  // namespace

bool ReviewPopup::isShown() const {
  return node().activeSelf();
}

void ReviewPopup::Show() {
  if (PlayerDataPref::Reviewed() || PlayerDataPref::userData().storeLevel < kFromLevel) {
    Next();
    return;
  }
  engine().time().SetTimeScale(0);
  node().SetActive(true);
  if (auto* panel = content.get()) CommonHelper::ShowPopup(*panel);
  currentStar = 0;
  currentCvg = startReview;
  SetAlpha(startReview, 1);
  SetAlpha(badReview, 0);
  SetAlpha(goodReview, 0);
  // Clears the stars and disables the submit button; zero skips the click sound and the group
  // switch.
  StarClick(0);
}

void ReviewPopup::SwitchTo(engine::CanvasGroup* group) {
  engine::CanvasGroup* shown = currentCvg.get();
  // Going from 1 star to 2 stays in the same group, so no fade restarts.
  if (!group || group == shown) return;
  // The game clock stands still here, so the fades run on real time.
  if (shown) {
    engine().tweens().KillTarget(shown);
    TweenHelper::TweenChangeAlphaCanvasGroup(*shown, 0, kSwitch, true);
  }
  engine().tweens().KillTarget(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, 1, kSwitch, true);
  currentCvg = group;
}

// With 3 stars, entries 0 to 2 light up and the bad group shows; 4 switches to the good group.
void ReviewPopup::StarClick(int starRate) {
  currentStar = starRate;
  if (starRate > 0) {
    Click();
    SwitchTo(starRate >= kGoodStars ? goodReview.get() : badReview.get());
  }
  for (size_t i = 0; i < star.size(); ++i) CommonHelper::ActiveObject(star[i], static_cast<int>(i) < starRate);
  if (auto* b = submitButton.get()) b->SetInteractable(starRate > 0);
}

void ReviewPopup::Submit() {
  if (!isShown()) return;
  if (currentStar >= kGoodStars) {
    PlayerDataPref::SetReviewed(true);
    engine::LogInfo("a {}-star rating: the platform's review is not available yet", currentStar);
  }
  Hide();
}

void ReviewPopup::Hide() {
  if (!isShown()) return;
  Click();
  // Must come before Next: a following panel may freeze the clock in its own Show, and a later
  // reset would undo that.
  engine().time().SetTimeScale(1);
  node().SetActive(false);
  Next();
}

void ReviewPopup::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("StarClick", &ReviewPopup::StarClick);
  r.RegisterMethod("Submit", &ReviewPopup::Submit);
  r.RegisterMethod("Hide", &ReviewPopup::Hide);
}

}  // namespace Game::Scripts::MainUI
