/*
 * Registers canvases with the UI event system and works out their scale, size and sorting order.
 * Scale settings are read from the outermost canvas, so nested ones share its units; canvasSize
 * and RootFrame both follow from scaleFactor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void Canvas::OnEnable() {
  engine().RequireService<UiEventSystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
  // The service may already be gone here, whereas enabling requires it.
  if (auto* ui = engine().Service<UiEventSystem>()) ui->UnregisterCanvas(this);
}

bool Canvas::isRootCanvas() const {
  for (SceneNode* p = node().parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const SceneNode& node) {
  Canvas* root = nullptr;
  for (const SceneNode* n = &node; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) root = c;
  return root;
}

const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = RootOf(node());
  return root ? *root : *this;
}

Vec2 Canvas::screenSize() const {
  const Device& d = engine().device();
  // At least one pixel each way keeps the logarithms and divisions in scaleFactor finite.
  return Vec2(std::max(d.screenWidth, 1), std::max(d.screenHeight, 1));
}

float Canvas::ApplyUiScale(float scale, Vec2 screen, float uiScale) {
  if (!std::isfinite(uiScale) || uiScale <= 0) return scale;
  // Grown no further than keeps the canvas big enough for the largest panels.
  const float fits = std::min(screen.x / kMinScaledWidth, screen.y / kMinScaledHeight);
  // On a 1920 by 1080 screen with scale 1 and uiScale 1.5, fits is 1.2, so the result is 1.2 and
  // the canvas 1600 by 900. The outer max keeps a small screen's limit from shrinking the original
  // scale.
  return uiScale <= 1 ? scale * uiScale : std::max(scale, std::min(scale * uiScale, fits));
}

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  float scale = 1;
  if (root.scaleMode == CanvasScaleMode::ConstantPixelSize) {
    scale = root.constantScaleFactor;
  } else if (root.referenceResolution.x > 0 && root.referenceResolution.y > 0) {
    const Vec2 screen = screenSize();
    const float match = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / root.referenceResolution.x);
    const float logHeight = std::log2(screen.y / root.referenceResolution.y);
    // Blending logarithms balances opposite ratios: width doubled and height halved at match 0.5
    // gives 1 and -1, so the scale is 1.
    scale = std::exp2(logWidth + (logHeight - logWidth) * match);
  }
  scale = ApplyUiScale(scale, screenSize(), root.engine().device().uiScale);
  // A zero or broken scale would make every rectangle collapse or explode.
  return std::isfinite(scale) && scale > 1e-4f ? scale : 1.0f;
}

Vec2 Canvas::canvasSize() const {
  return screenSize() / scaleFactor();
}

RectFrame Canvas::RootFrame() const {
  RectFrame f;
  f.size = canvasSize();
  if (const auto* rt = GetComponent<RectTransform>()) f.pivot = rt->pivot;
  f.toCanvas = glm::mat3(1);
  // The third column is the translation, placing the frame's origin at its pivot: pivot 0.5 on a
  // width of 1920 gives 960.
  f.toCanvas[2] = Vec3(f.pivot * f.size, 1);
  return f;
}

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  for (SceneNode* p = node().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) return c->effectiveSortingOrder();
  return sortingOrder;
}

}  // namespace engine
