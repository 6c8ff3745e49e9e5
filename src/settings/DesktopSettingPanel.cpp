/*
 * Shows the desktop settings in a window and writes changes straight back to
 * engine::DesktopSettings, which holds the real values; the panel itself keeps only its key rows
 * and the action waiting for a key. Arrow and switch handlers call a setter, and the settings'
 * onChanged brings the new state back through ShowValues. Rebinding runs from StartRebind through
 * the input's key capture to OnKeyPressed, with rebinding_ marking the wait. Start must build the
 * rows before ShowKeys can fill them, and Show relies on started_ to know whether that has
 * happened.
 */
#include "src/settings/DesktopSettingPanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/DesktopSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneNode.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/RowTemplate.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::Settings {

namespace {
constexpr float kFadeSeconds = 0.2f;
const engine::Colour kAsking{1, 1, 1, 1};
const engine::Colour kRefused{1, 0.62f, 0.25f, 1};

// The index of the step nearest `value`.
template <class T, size_t N>
size_t Nearest(const T (&steps)[N], T value) {
  // Only a strictly smaller distance replaces the best so far, so on a tie the earlier step wins.
  // For an interface size of 1.1 the distances to 0.75, 1.0 and 1.25 are 0.35, 0.1 and 0.15, which
  // gives index 1.
  size_t best = 0;
  for (size_t i = 1; i < N; ++i)
    if (std::abs(static_cast<float>(steps[i] - value)) < std::abs(static_cast<float>(steps[best] - value))) best = i;
  return best;
}

// Moves from the step nearest the value and stops at both ends. With the frame caps, 144 is index
// 4, so +1 gives index 5, the 0 that means no cap; another +1 is clamped back to 5. The index is
// made signed before adding, since -1 from index 0 would otherwise wrap to a huge number.
template <class T, size_t N>
T Step(const T (&steps)[N], T value, int step) {
  const auto i = static_cast<int>(Nearest(steps, value)) + step;
  return steps[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(N) - 1))];
}
}  // namespace

// Registers the handlers that can be bound by name. StartRebind is not among them because it needs
// an action's name, which BuildKeyRows supplies in code.
void DesktopSettingPanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnUiScaleStep", &DesktopSettingPanel::OnUiScaleStep);
  r.RegisterMethod("OnFieldOfViewStep", &DesktopSettingPanel::OnFieldOfViewStep);
  r.RegisterMethod("OnFrameCapStep", &DesktopSettingPanel::OnFrameCapStep);
  r.RegisterMethod("ResetKeys", &DesktopSettingPanel::ResetKeys);
  r.RegisterMethod("Show", &DesktopSettingPanel::Show);
  r.RegisterMethod("Hide", &DesktopSettingPanel::Hide);
}

void DesktopSettingPanel::Start() {
  auto& settings = engine::DesktopSettings::Of(engine());
  engine::Ref<DesktopSettingPanel> self(this);
  // Ties one toggle to one setter, passed as a member pointer. The listener holds a Ref and looks
  // the panel up again when called, so it does nothing once the panel is gone. A toggle that isn't
  // set is skipped.
  const auto wire = [&](engine::Toggle* toggle, void (engine::DesktopSettings::*set)(bool)) {
    if (!toggle) return;
    toggle->onValueChanged.AddListener(
        [self, set](bool on) {
          DesktopSettingPanel* panel = self.get();
          if (!panel) return;
          panel->Click();
          (engine::DesktopSettings::Of(panel->engine()).*set)(on);
        },
        this);
  };
  wire(headBobToggle.get(), &engine::DesktopSettings::SetHeadBob);
  wire(colourBlindToggle.get(), &engine::DesktopSettings::SetColourBlind);
  wire(vsyncToggle.get(), &engine::DesktopSettings::SetVsync);
  wire(fullscreenToggle.get(), &engine::DesktopSettings::SetFullscreen);
  // F11 changes fullscreen behind the panel's back; the panel follows every change.
  settings.onChanged.AddListener(
      [self] {
        if (DesktopSettingPanel* panel = self.get()) panel->ShowValues();
      },
      this);
  // The frame cap's "unlimited" text is translated when it is written, so it has to be written
  // again after a language change.
  languageSubscription_ = engine().RequireService<engine::Localization>().Subscribe([self] {
    if (DesktopSettingPanel* panel = self.get()) panel->ShowValues();
  });
  // The rows must exist before ShowKeys, which only fills what is in keyRows_.
  BuildKeyRows();
  started_ = true;
  ShowValues();
  ShowKeys();
}

// The id stays 0 until Start has subscribed, so a panel destroyed before that has nothing to undo.
void DesktopSettingPanel::OnDestroy() {
  if (languageSubscription_) engine().RequireService<engine::Localization>().Unsubscribe(languageSubscription_);
}

// Ends a pending rebind so that a later key press can't change a binding. Hide and ResetKeys call
// it directly too; with nothing pending it returns at once, so repeated calls do no harm.
void DesktopSettingPanel::OnDisable() {
  if (rebinding_.empty()) return;
  rebinding_.clear();
  engine().RequireService<engine::Input>().CancelKeyCapture();
}

void DesktopSettingPanel::BuildKeyRows() {
  engine::SceneNode* parent = keyList.get();
  if (!parent) return;
  const auto& actions = engine::DesktopSettings::Of(engine()).keys().actions();
  const int columns = std::max(1, keyColumns);
  // Rounds up so that a remainder still gets a line: 11 actions in 2 columns make (11 + 1) / 2 = 6
  // per column. It is 0 only when there are no actions, and then the loop that divides by it never
  // runs.
  const int perColumn = (static_cast<int>(actions.size()) + columns - 1) / columns;
  for (size_t i = 0; i < actions.size(); ++i) {
    engine::SceneNode* row = engine::SceneBuilder::Instantiate(engine(), scene(), keyRowTemplate, parent);
    if (!row) {
      engine::LogError("{}: no key row template \"{}\"", node().path(), keyRowTemplate);
      return;
    }
    row->SetName("Key_" + actions[i].name);
    const int column = static_cast<int>(i) / perColumn;
    const int line = static_cast<int>(i) % perColumn;
    if (auto* rt = row->GetComponent<engine::RectTransform>()) {
      const float width = 1.0f / static_cast<float>(columns);
      rt->anchorMin = engine::Vec2(width * static_cast<float>(column), 1);
      rt->anchorMax = engine::Vec2(width * static_cast<float>(column + 1), 1);
      rt->anchoredPosition = engine::Vec2(0, -keyRowHeight * static_cast<float>(line));
    }
    if (engine::SceneNode* name = row->Find("Name"))
      if (auto* text = name->GetComponent<MainUI::TextLocalizedChange>()) text->OnChangeKey(actions[i].text);
    engine::SceneNode* button = row->Find("Key");
    // The row is kept even if its button or label is missing; the code that writes key names skips
    // a null label.
    KeyRow keyRow{actions[i].name, {}};
    if (button) {
      if (engine::SceneNode* label = button->Find("Text")) keyRow.key = label->GetComponent<engine::Label>();
      if (auto* b = button->GetComponent<engine::Button>()) {
        engine::Ref<DesktopSettingPanel> self(this);
        b->onClick.AddListener(
            [self, action = actions[i].name] {
              if (DesktopSettingPanel* panel = self.get()) panel->StartRebind(action);
            },
            this);
      }
    }
    keyRows_.push_back(std::move(keyRow));
  }
}

// Prefers the group wired in the scene and falls back to one on the panel's own node; the result
// may be null, so callers check it.
engine::CanvasGroup* DesktopSettingPanel::Group() {
  if (engine::CanvasGroup* g = cvg.get()) return g;
  return node().GetComponent<engine::CanvasGroup>();
}

void DesktopSettingPanel::Click() const {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}

void DesktopSettingPanel::Show() {
  node().SetActive(true);
  // Before Start there are no rows to fill, and Start shows the values and keys itself when it
  // runs.
  if (started_) {
    ShowValues();
    ShowKeys();
  }
  ShowMessage("", false);
  engine::CanvasGroup* group = Group();
  if (!group) return;
  // Stops a fade still running on the group, so that an earlier Hide can't work against this
  // fade-in.
  engine().tweens().KillTarget(group);
  group->blocksRaycasts = true;
  Tern_Library::Common::TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, 1, kFadeSeconds, true);
}

void DesktopSettingPanel::Hide() {
  Click();
  // The node stays active while the fade runs, so a pending capture is ended here; otherwise a key
  // pressed during the fade could still be bound.
  OnDisable();
  engine::CanvasGroup* group = Group();
  if (!group) {
    node().SetActive(false);
    return;
  }
  Tern_Library::Common::TweenHelper::FadeOutAndDeactivate(*group, node(), kFadeSeconds);
}

void DesktopSettingPanel::OnUiScaleStep(int step) {
  Click();
  auto& settings = engine::DesktopSettings::Of(engine());
  settings.SetUiScale(Step(kUiScales, settings.values().uiScale, step));
}

void DesktopSettingPanel::OnFieldOfViewStep(int step) {
  Click();
  auto& settings = engine::DesktopSettings::Of(engine());
  // Snaps to a multiple of 5 before stepping, so an in-between value joins the grid: 72 / 5 = 14.4
  // rounds to 14, giving 70, and +1 makes 75. The step is limited to one either way.
  const float snapped = std::round(settings.values().fieldOfView / kFieldOfViewStep) * kFieldOfViewStep;
  settings.SetFieldOfView(snapped + kFieldOfViewStep * static_cast<float>(std::clamp(step, -1, 1)));
}

void DesktopSettingPanel::OnFrameCapStep(int step) {
  Click();
  auto& settings = engine::DesktopSettings::Of(engine());
  // No cap (0) is the last step, past the highest.
  settings.SetFrameCap(Step(kFrameCaps, settings.values().frameCap, step));
}

void DesktopSettingPanel::ResetKeys() {
  Click();
  // Drops a pending rebind first, or the next key pressed would overwrite one of the fresh
  // defaults.
  OnDisable();
  engine::DesktopSettings::Of(engine()).ResetKeys();
  ShowKeys();
  ShowMessage("", false);
}

void DesktopSettingPanel::StartRebind(const std::string& action) {
  const engine::KeyBindings::Action* a = engine::DesktopSettings::Of(engine()).keys().Find(action);
  if (!a) return;
  Click();
  rebinding_ = action;
  auto& loc = engine().RequireService<engine::Localization>();
  // Writes all key names before the dots are set, which also restores a row left at "..." when the
  // player taps a second action while the first still waits.
  ShowKeys();
  for (KeyRow& row : keyRows_)
    if (row.action == action)
      if (engine::Label* label = row.key.get()) label->text = "...";
  ShowMessage(loc.Format("_pressKey", loc.Get(a->text)), false);
  engine::Ref<DesktopSettingPanel> self(this);
  engine().RequireService<engine::Input>().CaptureNextKey(
      [self](engine::Key key) {
        if (DesktopSettingPanel* panel = self.get()) panel->OnKeyPressed(key);
      },
      this);
}

void DesktopSettingPanel::OnKeyPressed(engine::Key key) {
  // Takes the action out and clears the member before binding, so the panel no longer counts as
  // waiting whatever the outcome. The explicit clear is needed because a moved-from string has no
  // guaranteed content.
  const std::string action = std::move(rebinding_);
  rebinding_.clear();
  auto& loc = engine().RequireService<engine::Localization>();
  // Escape gives up instead of being bound, and an empty action means the wait has already ended;
  // both put the stored key names back.
  if (key == engine::Key::Escape || action.empty()) {
    ShowKeys();
    ShowMessage("", false);
    return;
  }
  // Points to the action that already has the key when the result is InUse; if it is still null,
  // the message gets an empty name.
  const engine::KeyBindings::Action* holder = nullptr;
  using Result = engine::KeyBindings::BindResult;
  switch (engine::DesktopSettings::Of(engine()).BindKey(action, key, &holder)) {
    case Result::Bound:
    case Result::Unchanged:
    case Result::UnknownAction:
      ShowMessage("", false);
      break;
    case Result::InUse:
      ShowMessage(loc.Format("_keyInUse", std::string(engine::KeyName(key)), holder ? loc.Get(holder->text) : ""),
                  true);
      break;
    case Result::Reserved:
      ShowMessage(loc.Format("_keyReserved", std::string(engine::KeyName(key))), true);
      break;
  }
  // Runs for every result, since the row still shows "..." and a refused key leaves the old
  // binding in place. After a refusal the player has to tap the row again.
  ShowKeys();
}

// Reads everything afresh from the settings, so it can be called after any change. Scale is
// rounded, not cut off, to a whole percentage: 1.25 shows as 125%.
void DesktopSettingPanel::ShowValues() {
  const auto& v = engine::DesktopSettings::Of(engine()).values();
  if (engine::Label* t = txtUiScale.get())
    t->text = std::to_string(static_cast<int>(std::lround(v.uiScale * 100))) + "%";
  if (engine::Label* t = txtFieldOfView.get())
    t->text = std::to_string(static_cast<int>(std::lround(v.fieldOfView))) + "\u00B0";
  if (engine::Label* t = txtFrameCap.get())
    t->text = v.frameCap == 0 ? engine().RequireService<engine::Localization>().Get("_unlimited")
                              : std::to_string(v.frameCap);
  // Sets the switch without notifying, because a notification would play the click and call the
  // setter again for a value that is merely being displayed.
  const auto show = [](engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
  };
  show(headBobToggle.get(), v.headBob);
  show(colourBlindToggle.get(), v.colourBlind);
  show(vsyncToggle.get(), v.vsync);
  show(fullscreenToggle.get(), v.fullscreen);
}

void DesktopSettingPanel::ShowKeys() {
  const auto& keys = engine::DesktopSettings::Of(engine()).keys();
  for (KeyRow& row : keyRows_)
    if (engine::Label* label = row.key.get())
      if (const auto* a = keys.Find(row.action)) label->text = std::string(engine::KeyName(a->key));
}

void DesktopSettingPanel::ShowMessage(const std::string& text, bool refused) {
  if (engine::Label* label = txtMessage.get()) {
    label->text = text;
    label->colour = refused ? kRefused : kAsking;
  }
}

}  // namespace Game::Scripts::Settings
