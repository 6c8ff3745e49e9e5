#pragma once
// The on-screen movement stick. A finger pressed inside its area and dragged deflects it: the
// offset from the background's centre over its radius, clamped to length 1, zero inside the dead
// zone, +x right and +y up (forward). While no finger holds it, WASD/arrows and the gamepad's
// left stick drive it through the input service. It reports its deflection every frame it is
// not zero and a release once it returns to zero; hiding it (deactivating the node) releases it.
// A touch-only stick stays out of sight until the device is seen to have a touch screen.
#include "engine/core/ListenerList.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Input;

enum class JoystickType {
  Fixed,     // the background stays where it is
  Floating,  // the background moves under the finger when pressed and back on release
};
enum class JoystickAxis { Both, Horizontal, Vertical };

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
 public:
  JoystickType type = JoystickType::Fixed;
  JoystickAxis axis = JoystickAxis::Both;
  /// Deflections shorter than this read as zero.
  float deadZone = 0;
  /// How far the handle travels, as a share of the background's radius.
  float handleRange = 1;
  /// Keys and the gamepad drive the stick while no finger does.
  bool desktopMapping = true;
  /// Until the device has a touch screen (Device::hasTouchScreen, set at the first touch) the
  /// stick is not drawn and pointers pass through it, through a canvas group on its node (added
  /// when missing); keys and the gamepad still drive it.
  bool touchOnly = false;
  /// The stick's circle; the node's own rectangle when empty.
  Ref<RectTransform> background;
  /// Drawn at the deflection.
  Ref<RectTransform> handle;
  /// Every frame the deflection is not zero.
  ListenerList<Vec2> onMove;
  /// Once when the deflection returns to zero.
  ListenerList<> onRelease;

  template <class V>
  void VisitFields(V& v) {
    v("type", type);
    v("axis", axis);
    v("deadZone", deadZone);
    v("handleRange", handleRange);
    v("desktopMapping", desktopMapping);
    v("touchOnly", touchOnly);
    v("background", background);
    v("handle", handle);
  }

  Vec2 deflection() const { return deflection_; }
  /// A finger holds the stick.
  bool held() const { return fingerDown_; }
  /// The stick is drawn (not kept out of sight by touchOnly).
  bool shown() const { return !hidden_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

 private:
  RectTransform* Background() const;
  bool Usable() const;
  void FollowPointer(Vec2 screenPoint);
  Vec2 Shape(Vec2 raw) const;
  void SetDeflection(Vec2 value);
  void UpdateVisibility();

  Input* input_ = nullptr;
  Vec2 deflection_{0, 0};
  bool fingerDown_ = false;
  int fingerId_ = 0;
  Vec2 backgroundHome_{0, 0};
  bool hidden_ = false;
  // The group's own values while the stick is kept out of sight.
  float shownAlpha_ = 1;
  bool shownBlocksRaycasts_ = true;
};

}  // namespace engine
