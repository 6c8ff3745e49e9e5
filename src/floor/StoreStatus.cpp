#include "src/floor/StoreStatus.h"

#include "engine/locale/Localization.h"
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

StoreStatus::STATUS StoreStatus::ChangeStatus() {
  const HudNotices* hud = HudNotices::Current();
  engine::Colour background;
  if (status == STATUS::CLOSE) {
    if (TutorialManager::currentStep() == 10)
      if (auto* tutorial = TutorialManager::instance()) tutorial->OpenStoreClick();
    status = STATUS::OPEN;
    background = hud ? hud->ToneColour(HudNotices::Tone::Open) : engine::Colour(0, 0.5f, 0, 1);
  } else {
    status = STATUS::CLOSE;
    background = hud ? hud->ToneColour(HudNotices::Tone::Bad) : engine::Colour(1, 0, 0, 1);
  }
  ShowStatusText();
  if (auto* b = statusBackground.get()) b->colour = background;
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
      engine::SceneNode* look = r->child(i);
      look->SetActive(look->name() == currentMat);
    }
}

}  // namespace Game::Scripts::GamePlay
