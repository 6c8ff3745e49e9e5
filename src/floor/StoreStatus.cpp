/*
 * Runs the open or closed sign of the store. ChangeStatus flips the state, then refreshes the
 * text, the colours and the visible look, and starts the day clock on opening. The text is also
 * redrawn when the language changes, through a subscription made in Start and dropped in
 * OnDestroy.
 */
#include "src/floor/StoreStatus.h"

#include "engine/graphics/MeshRenderer.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/core/DayClock.h"
#include "src/core/HudNotices.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay {

void StoreStatus::Start() {
  status = STATUS::CLOSE;
  ShowStatusText();
  engine::Ref<StoreStatus> self(this);
  // The callback holds a Ref instead of this, so it does nothing once the sign is gone.
  languageSubscription_ = engine().RequireService<engine::Localization>().Subscribe([self] {
    if (StoreStatus* sign = self.get()) sign->ShowStatusText();
  });
}

void StoreStatus::OnDestroy() {
  if (languageSubscription_) engine().RequireService<engine::Localization>().Unsubscribe(languageSubscription_);
}

void StoreStatus::ShowStatusText() {
  if (auto* t = txtStatus.get())
    t->text = engine().RequireService<engine::Localization>().Get(status == STATUS::OPEN ? "_open" : "_close");
}

void StoreStatus::ShowStatusColour() {
  const HudNotices* hud = HudNotices::Current();
  engine::Colour background;
  if (status == STATUS::OPEN)
    background = hud ? hud->ToneColour(HudNotices::Tone::Open) : engine::Colour(0, 0.5f, 0, 1);
  else
    background = hud ? hud->ToneColour(HudNotices::Tone::Bad) : engine::Colour(1, 0, 0, 1);
  if (auto* b = statusBackground.get()) b->colour = background;
  engine::SceneNode* sign = renderer.get();
  if (!sign) return;
  const bool colourBlind = engine::DesktopSettings::Of(engine()).values().colourBlind;
  for (size_t i = 0; i < sign->childCount(); ++i) {
    auto* look = sign->child(i)->GetComponent<engine::MeshRenderer>();
    if (!look) continue;
    // The scene's own look is recorded before the first recolouring, since the other branch
    // restores from it. resize fills only new entries, so later calls do not overwrite it. If
    // child 0 has no renderer, child 1 grows the list to 2. Entries go by child index, so the
    // order of the children must not change.
    if (sceneLooks_.size() <= i) sceneLooks_.resize(i + 1, {look->material.baseColour, look->material.emission});
    const bool open = sign->child(i)->name() == openMat;
    if (colourBlind && hud) {
      look->material.baseColour = hud->ToneColour(open ? HudNotices::Tone::Good : HudNotices::Tone::Bad);
      // Lit less than fully, so the orange stays orange.
      const engine::Colour& c = look->material.baseColour;
      look->material.emission = engine::Colour(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1);
    } else {
      look->material.baseColour = sceneLooks_[i].base;
      look->material.emission = sceneLooks_[i].emission;
    }
  }
}

StoreStatus::STATUS StoreStatus::ChangeStatus() {
  if (status == STATUS::CLOSE) {
    // The tutorial is told while status is still CLOSE, and only when opening.
    if (TutorialManager::currentStep() == 10)
      if (auto* tutorial = TutorialManager::instance()) tutorial->OpenStoreClick();
    status = STATUS::OPEN;
  } else {
    status = STATUS::CLOSE;
  }
  ShowStatusText();
  ShowStatusColour();
  if (status == STATUS::OPEN)
    if (DayClock* clock = DayClock::Current()) clock->StartDayClock();
  SetMat();
  return status;
}

void StoreStatus::SetMat() {
  currentMat = status == STATUS::OPEN ? openMat : closeMat;
  // The sign shows its state by which of its two looks is active until materials are drawn.
  if (auto* r = renderer.get())
    for (size_t i = 0; i < r->childCount(); ++i) {
      // A child whose name is not exactly currentMat is hidden, so a mismatch in spelling would
      // leave the sign with no look at all.
      engine::SceneNode* look = r->child(i);
      look->SetActive(look->name() == currentMat);
    }
}

}  // namespace Game::Scripts::GamePlay
