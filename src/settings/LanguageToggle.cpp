/*
 * Connects a language's toggle to the LocalizedManager: a change either way refreshes the mark,
 * and switching on also changes the language.
 */
#include "src/settings/LanguageToggle.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::Settings {

void LanguageToggle::Init() {
  engine::Toggle* t = toggle.get();
  if (!t) return;
  engine::Ref<LanguageToggle> self(this);
  t->onValueChanged.AddListener(
      [self](bool on) {
        LanguageToggle* me = self.get();
        if (!me) return;
        me->ShowSelected();
        if (on) me->ToggleIsOn();
      },
      this);
  ShowSelected();
}

void LanguageToggle::ToggleIsOn() {
  if (!isInit)
    if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  if (auto* manager = LocalizedManager::Instance()) manager->ChangeLocal(language);
  // The silence lasts for one switching-on; the next one, made by the player, clicks again.
  isInit = false;
}

void LanguageToggle::ShowSelected() {
  if (engine::SceneNode* mark = selected.get()) mark->SetActive(toggle && toggle->isOn());
}

}  // namespace Game::Scripts::Settings
