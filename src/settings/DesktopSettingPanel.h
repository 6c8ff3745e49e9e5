#pragma once
// The desktop settings window, reached from the settings: interface size, field of view and
// frame cap (arrows), head bob, colour-blind-safe colours, v-sync and fullscreen (switches), and
// the keys of every action (engine::DesktopSettings). Each change takes effect and is saved at
// once. To rebind, the player taps an action's key and presses the new one; a key another action
// holds, or one the game keeps for itself, is refused with a message, and Esc gives up.
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Label;
class Toggle;
}  // namespace engine

namespace Game::Scripts::Settings {

class DesktopSettingPanel : public engine::Component {
 public:
  /// The values the arrows step through.
  static constexpr float kUiScales[] = {0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f};
  static constexpr int kFrameCaps[] = {30, 60, 90, 120, 144, 0};
  static constexpr float kFieldOfViewStep = 5;

  engine::Ref<engine::Label> txtUiScale;
  engine::Ref<engine::Label> txtFieldOfView;
  engine::Ref<engine::Label> txtFrameCap;
  engine::Ref<engine::Toggle> headBobToggle;
  engine::Ref<engine::Toggle> colourBlindToggle;
  engine::Ref<engine::Toggle> vsyncToggle;
  engine::Ref<engine::Toggle> fullscreenToggle;
  /// Where the key rows go, one made from `keyRowTemplate` per action, in as many columns as
  /// `keyColumns`.
  engine::Ref<engine::SceneNode> keyList;
  std::string keyRowTemplate = "KeyBindingRow";
  int keyColumns = 2;
  float keyRowHeight = 52;
  /// The line that asks for a key or says why one was refused.
  engine::Ref<engine::Label> txtMessage;
  engine::Ref<engine::CanvasGroup> cvg;

  template <class V>
  void VisitFields(V& v) {
    v("txtUiScale", txtUiScale);
    v("txtFieldOfView", txtFieldOfView);
    v("txtFrameCap", txtFrameCap);
    v("headBobToggle", headBobToggle);
    v("colourBlindToggle", colourBlindToggle);
    v("vsyncToggle", vsyncToggle);
    v("fullscreenToggle", fullscreenToggle);
    v("keyList", keyList);
    v("keyRowTemplate", keyRowTemplate);
    v("keyColumns", keyColumns);
    v("keyRowHeight", keyRowHeight);
    v("txtMessage", txtMessage);
    v("cvg", cvg);
  }

  static void RegisterMethods();

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Show();
  void Hide();
  /// The arrows: -1 or +1 along each setting's steps, stopping at the ends.
  void OnUiScaleStep(int step);
  void OnFieldOfViewStep(int step);
  void OnFrameCapStep(int step);
  /// Every key back to its default.
  void ResetKeys();
  /// Waits for the key to give `action`.
  void StartRebind(const std::string& action);
  /// The action waiting for its key, empty when none.
  const std::string& rebinding() const { return rebinding_; }

 private:
  struct KeyRow {
    std::string action;
    engine::Ref<engine::Label> key;
  };
  void Click() const;
  void BuildKeyRows();
  void OnKeyPressed(engine::Key key);
  void ShowValues();
  void ShowKeys();
  void ShowMessage(const std::string& text, bool refused);
  engine::CanvasGroup* Group();

  std::vector<KeyRow> keyRows_;
  std::string rebinding_;
  bool started_ = false;
  int languageSubscription_ = 0;
};

}  // namespace Game::Scripts::Settings
