/*
 * Opens and closes the language chooser with a scale and fade, and reports the saved language once
 * closing has finished. The toggles do the actual switching through LanguageToggle; Awake connects
 * them, and Show turns on the one matching the saved language. hiding_ covers the time between
 * Hide and the end of its tween, when the node is still active but the panel counts as closed.
 */
#include "src/settings/LanguagePanel.h"

#include "engine/app/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::Settings {

namespace {
constexpr float kFadeSeconds = 0.2f;
}

void LanguagePanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("Show", &LanguagePanel::Show);
  r.RegisterMethod("Hide", &LanguagePanel::Hide);
}

void LanguagePanel::Awake() {
  for (const auto& t : toggle)
    if (LanguageToggle* language = t.get()) language->Init();
}

engine::CanvasGroup* LanguagePanel::Group() {
  if (engine::CanvasGroup* g = canvasGroup.get()) return g;
  return node().GetComponent<engine::CanvasGroup>();
}

bool LanguagePanel::isShown() const {
  return node().activeSelf() && !hiding_;
}

void LanguagePanel::Show() {
  const LocalizedManager::Language saved = LocalizedManager::Saved();
  LanguageToggle* current = nullptr;
  for (const auto& t : toggle)
    if (LanguageToggle* language = t.get(); language && language->language == saved) current = language;
  // Hushes the click for the switching-on that Show itself causes further down.
  if (current) current->isInit = true;
  hiding_ = false;
  engine::CanvasGroup* group = Group();
  // Stops a closing tween still running; with hiding_ already cleared, its completion would do
  // nothing even if it came.
  engine().tweens().KillTarget(&node());
  if (group) {
    engine().tweens().KillTarget(group);
    group->alpha = 0;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
  // Starts at maxScale, 1.2 by default, and settles to 1.
  node().SetLocalScale(engine::Vec3(maxScale));
  node().SetActive(true);
  Tern_Library::Common::TweenHelper::TweenScaleTime(node(), 1, kFadeSeconds, true);
  if (group) Tern_Library::Common::TweenHelper::TweenChangeAlphaCanvasGroup(*group, 1, kFadeSeconds, true);
  if (current && current->toggle) {
    if (current->toggle->isOn())
      current->isInit = false;  // already on: nothing switches, nothing to hush
    else
      current->toggle->SetIsOn(true);
  }
}

void LanguagePanel::Hide() {
  // Ignores a second call during closing, so listeners hear of one closing once.
  if (!node().activeSelf() || hiding_) return;
  hiding_ = true;
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  engine::CanvasGroup* group = Group();
  if (group) {
    group->interactable = false;
    engine().tweens().KillTarget(group);
    Tern_Library::Common::TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, kFadeSeconds, true);
  }
  engine().tweens().KillTarget(&node());
  engine::Ref<LanguagePanel> self(this);
  Tern_Library::Common::TweenHelper::TweenScaleTime(node(), maxScale, kFadeSeconds, true).OnComplete([self] {
    LanguagePanel* panel = self.get();
    // Showing the panel again clears hiding_, and then this completion must not switch it off.
    if (!panel || !panel->hiding_) return;
    panel->hiding_ = false;
    // The node goes inactive before listeners are told, so one that reopens the panel isn't
    // undone.
    panel->node().SetActive(false);
    panel->hidden.Invoke(LocalizedManager::Saved());
  });
}

}  // namespace Game::Scripts::Settings
