#pragma once
// A screen-space overlay canvas: the root of a UI tree. Its rectangle is the screen, measured in
// canvas units that a canvas scaler derives from a reference resolution; canvases draw (and
// take pointers) in rising sorting order. A canvas below another is nested: it shares the root's
// scale and, with overrideSorting, sorts on its own.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasScaleMode {
  ConstantPixelSize,    // one canvas unit is `constantScaleFactor` pixels
  ScaleWithScreenSize,  // the reference resolution is scaled to the screen
};

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  /// 0 matches the screen's width, 1 its height, in between blends them logarithmically.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1;
  int sortingOrder = 0;
  /// A nested canvas sorts by its own sortingOrder instead of drawing within its parent's.
  bool overrideSorting = false;

  template <class V>
  void VisitFields(V& v) {
    v("scaleMode", scaleMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("constantScaleFactor", constantScaleFactor);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
  }

  void OnEnable() override;
  void OnDisable() override;

  /// No canvas above this one.
  bool isRootCanvas() const;
  /// The outermost canvas of this one's tree (itself when it is a root).
  const Canvas& rootCanvas() const;
  /// Screen pixels per canvas unit, from the root canvas, the device's screen and the player's
  /// interface size (Device::uiScale).
  float scaleFactor() const;
  /// A larger interface keeps at least this many canvas units, so every panel still fits.
  static constexpr float kMinScaledWidth = 1280;
  static constexpr float kMinScaledHeight = 900;
  /// `scale` with the player's `uiScale` applied on a screen of `screen` pixels.
  static float ApplyUiScale(float scale, Vec2 screen, float uiScale);
  /// The screen size in pixels.
  Vec2 screenSize() const;
  /// The root canvas's size in canvas units.
  Vec2 canvasSize() const;
  /// The frame of a root canvas: the whole screen.
  RectFrame RootFrame() const;
  /// The order this canvas draws in: its own when it is a root or overrides sorting, else its
  /// parent canvas's.
  int effectiveSortingOrder() const;

  /// The outermost canvas at or above `node`, or null.
  static Canvas* RootOf(const SceneNode& node);
};

}  // namespace engine
