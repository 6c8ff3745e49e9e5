#pragma once
// The UI's engine service: it knows the canvases, lays them out, lists their graphics in draw
// order, finds the topmost graphic under a screen point and routes pointer, wheel, key and text
// input to widgets. It receives pointers from the input service before the world does, in the
// Input phase of the frame; the test helpers (Tap, Press, Drag) inject through the same input
// service, so a widget hidden by a canvas group or not interactable reacts to them exactly as
// to a finger: not at all.
#include <map>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/input/PointerConsumer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class Input;
class Label;
class Selectable;

/// One graphic as drawn this frame.
struct UiDrawItem {
  Graphic* graphic = nullptr;
  /// The rectangle's frame in canvas units.
  RectFrame frame;
  /// Screen pixels per canvas unit.
  float scale = 1;
  /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  Vec2 corners[4];
  /// Masks above it clip it to this screen rectangle.
  bool clipped = false;
  UiRect clip;
  UiGroupState group;
  int sortingOrder = 0;
};

class UiEventSystem : public EngineService, public PointerConsumer {
 public:
  explicit UiEventSystem(Engine& engine);
  ~UiEventSystem() override;
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;

  /// Pixels a pointer must move before a drag begins.
  float dragThreshold = 10;

  /// Canvases join while enabled.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  /// Labels join while enabled, so the ones standing in the world are found without walking
  /// every node of the scene each frame; in the order they were enabled.
  void RegisterLabel(Label* label);
  void UnregisterLabel(Label* label);
  const std::vector<Label*>& labels() const { return labels_; }

  /// Runs the layout pass of every canvas now.
  void UpdateLayout();
  /// Every visible graphic, bottom first: canvases by sorting order, then hierarchy order with
  /// later siblings on top.
  std::vector<UiDrawItem> CollectDrawList() const;
  /// The topmost graphic that takes pointers at a screen point, or null.
  Graphic* Raycast(Vec2 screenPoint) const;
  /// Every graphic that takes pointers at a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  /// The pointer is held on a widget, or (for the mouse) the cursor is over one.
  bool IsPointerOverUI(int pointerId) const;
  bool IsPointOverUI(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }

  /// The node with the keyboard (a focused text field), or null.
  SceneNode* selected() const { return selected_.get(); }
  void SetSelected(SceneNode* node);

  // Helpers for tests and the autoplay: they go through the input service like a finger.
  /// Presses and releases a pointer at a screen point now; true when a widget took it.
  bool Tap(Vec2 screenPoint, int pointerId = kTestPointerId);
  /// Taps the centre of the node at a scene path (active scene, then the persistent one); true
  /// when the click reached that node or a widget containing it, and that widget was
  /// interactable. A missing path is logged.
  bool Press(std::string_view path);
  bool Press(SceneNode& node);
  bool PressButton(Button& button);
  /// Presses at `from`, moves to `to` in `steps` moves and releases, all now.
  void Drag(Vec2 from, Vec2 to, int steps = 5, int pointerId = kTestPointerId);
  /// The node whose interactable widget received the last click, or null.
  SceneNode* lastClicked() const { return lastClicked_.get(); }
  /// Clicks the button whose shortcut is `key`, if one is shown (its canvas groups' alpha above
  /// zero), interactable and reachable (a tap at its centre would reach it, so a modal panel over
  /// it hides it); the topmost when several qualify. Keys go here by themselves while no text
  /// field has the keyboard; true when a button was clicked.
  bool PressShortcut(Key key);
  /// Holds down the shown event relay (a hold-to-act control) whose shortcut is `key`; the key's
  /// release lifts it. False when none is shown.
  bool HoldShortcut(Key key);

  // PointerConsumer.
  bool OnPointerDown(const Pointer& pointer) override;
  void OnPointerMove(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer, bool canceled) override;
  void OnHover(Vec2 position) override;
  void OnScroll(Vec2 position, Vec2 delta) override;
  void OnKey(Key key, bool down) override;
  void OnText(std::string_view utf8) override;

 private:
  /// The active root canvases into `out`, in drawing order: by sorting order, then hierarchy.
  void RootCanvases(std::vector<Canvas*>& out) const;
  /// The same as a list of its own, for the paths that do not run every frame.
  std::vector<Canvas*> RootCanvases() const {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
  }
  void EnterExit(PointerEventData& data, SceneNode* entered);
  void ProcessDrag(PointerEventData& data);
  void AfterInput();
  void AfterLateUpdate();
  SceneNode* HitNode(Vec2 screenPoint) const;

  Engine& engine_;
  Input* input_;
  std::vector<int> systems_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Label*> labels_;
  std::map<int, PointerEventData> pointers_;
  PointerEventData hover_;
  Ref<SceneNode> selected_;
  Ref<SceneNode> lastClicked_;
  bool selecting_ = false;
  std::vector<bool> heldKeys_ = std::vector<bool>(kKeyCount, false);
  /// The relay each held key holds down, if any.
  std::vector<Ref<SceneNode>> heldByKey_ = std::vector<Ref<SceneNode>>(kKeyCount);
  // Buffers of the per-frame passes, kept so that a frame allocates nothing once they have grown.
  struct RootCanvas {
    Canvas* canvas;
    size_t keyStart;  // its hierarchy key in rootKeys_
    size_t keyLength;
  };
  mutable std::vector<int> rootKeys_;
  mutable std::vector<RootCanvas> roots_;
  std::vector<Canvas*> layoutRoots_;
  std::vector<Canvas*> refreshRoots_;
  std::vector<Selectable*> selectables_;
};

}  // namespace engine
