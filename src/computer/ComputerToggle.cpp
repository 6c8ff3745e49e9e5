/*
 * Links a tab's toggle to its page: switching on shows the page, runs the wired calls and plays
 * the click, switching off hides it. A tap and SetItemOn both end in one request for the tab's ad
 * placement.
 */
#include "src/computer/ComputerToggle.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/tern_library/audio/AudioManager.h"

namespace Game::Scripts::UIComputer {

void ComputerToggle::Wire() {
  // A second listener would run each change twice, and SetItemOn may call this before or after
  // Awake.
  if (isInit) return;
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  engine::Toggle* t = toggle.get();
  if (!t) return;
  // The listener holds a reference it can test, not a bare pointer, so a change arriving after the
  // tab is gone does nothing.
  engine::Ref<ComputerToggle> self(this);
  t->onValueChanged.AddListener(
      [self](bool on) {
        if (auto* tab = self.get()) tab->OnValueChanged(on);
      },
      this);
  isInit = true;
}

void ComputerToggle::Awake() {
  Wire();
}

bool ComputerToggle::isOn() const {
  return toggle && toggle->isOn();
}

void ComputerToggle::OnValueChanged(bool on) {
  if (!on) {
    ItemIsOff();
    return;
  }
  ItemIsOn();
  // A tap on the tab asks for its placement as SetItemOn does.
  if (!settingOn_)
    if (auto* ads = AdBreaks::Current()) ads->CallInterAds(value);
}

void ComputerToggle::SetItemOn() {
  Wire();
  // Keeps OnValueChanged from requesting the ad too; the request below is also made when the tab
  // was already on and no change fires.
  settingOn_ = true;
  if (auto* t = toggle.get()) t->SetIsOn(true);
  settingOn_ = false;
  if (isInit)
    if (auto* ads = AdBreaks::Current()) ads->CallInterAds(value);
}

void ComputerToggle::ItemIsOn() {
  CommonHelper::ShowObject(content);
  if (!isInit) return;
  engine::InvokeAll(onClick);
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

void ComputerToggle::ItemIsOff() {
  CommonHelper::HideObject(content);
}

}  // namespace Game::Scripts::UIComputer
