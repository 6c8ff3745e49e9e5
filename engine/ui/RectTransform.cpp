/*
 * Resolves anchors, pivot, offsets and size delta into a frame: a size, a pivot and a matrix to
 * canvas units. frame() asks for the parent's frame, which asks for its own parent's, until a root
 * canvas or the screen ends the climb. The corner, hit-test and size queries start from that
 * result, and the setters work backwards from it to the stored fields. Nothing is cached here, so
 * a change to an ancestor shows in the next call, and each call pays for the whole climb.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDirection.h"

namespace engine {

glm::mat3 UiNodeMatrix(const SceneNode& node, Vec2 pivotPosition) {
  const Vec3& s = node.localScale();
  const Quat& q = node.localRotation();
  float angle = 0;
  if (q.z != 0 || q.x != 0 || q.y != 0) {
    // Only the turn about Z shows on a flat canvas.
    angle =
        std::abs(q.x) < 1e-6f && std::abs(q.y) < 1e-6f ? 2 * std::atan2(q.z, q.w) : glm::radians(EulerFromQuat(q).z);
  }
  const float c = std::cos(angle), sn = std::sin(angle);
  glm::mat3 m(1);
  // The columns are the scaled, turned X axis, the same for Y, and the translation, so a point is
  // scaled first, then rotated, then moved to the pivot.
  m[0] = Vec3(c * s.x, sn * s.x, 0);
  m[1] = Vec3(-sn * s.y, c * s.y, 0);
  m[2] = Vec3(pivotPosition, 1);
  return m;
}

RectFrame RectTransform::ParentFrame() const {
  for (SceneNode* p = node().parent(); p; p = p->parent()) {
    // Ancestors with neither a rectangle nor a root canvas are passed over, so plain grouping
    // nodes do not affect the layout.
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->frame();
    if (auto* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
  }
  // Outside any canvas: the screen, one unit per pixel.
  const Device& d = engine().device();
  RectFrame f;
  f.size = Vec2(d.screenWidth, d.screenHeight);
  // A zero pivot puts local() at 0..size, so anchors count from the screen's bottom-left.
  f.pivot = Vec2(0, 0);
  return f;
}

RectFrame RectTransform::FrameIn(const RectFrame& parent) const {
  Vec2 lowAnchor = anchorMin, highAnchor = anchorMax, ownPivot = pivot, position = anchoredPosition;
  if (followsReadingDirection && UiDirection::IsRightToLeft(engine())) {
    // Mirrored in the parent: the same rectangle, placed as its mirror image.
    lowAnchor.x = 1 - anchorMax.x;
    // Low and high trade places to keep low below high: anchors 0.1 to 0.3 become 0.7 to 0.9.
    highAnchor.x = 1 - anchorMin.x;
    ownPivot.x = 1 - pivot.x;
    position.x = -anchoredPosition.x;
  }
  const Vec2 parentMin = parent.local().min;
  const Vec2 aMin = parentMin + lowAnchor * parent.size;
  const Vec2 aMax = parentMin + highAnchor * parent.size;
  RectFrame f;
  f.size = (aMax - aMin) + sizeDelta;
  f.pivot = ownPivot;
  // The reference point lies the pivot's fraction of the way between the anchors. In a 400-wide
  // parent, anchors 0 and 1 with sizeDelta -20 and pivot 0.5 give width 380 centred at 200, a
  // margin of 10 on each side.
  const Vec2 pivotPosition = aMin + (aMax - aMin) * ownPivot + position;
  f.toCanvas = parent.toCanvas * UiNodeMatrix(node(), pivotPosition);
  return f;
}

RectFrame RectTransform::frame() const {
  if (const auto* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
    RectFrame f = c->RootFrame();
    return f;
  }
  return FrameIn(ParentFrame());
}

void RectTransform::GetCanvasCorners(Vec2 (&corners)[4]) const {
  const RectFrame f = frame();
  const UiRect r = f.local();
  const Vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  for (int i = 0; i < 4; ++i) corners[i] = Vec2(f.toCanvas * Vec3(local[i], 1));
}

float RectTransform::scaleFactor() const {
  const Canvas* root = Canvas::RootOf(node());
  return root ? root->scaleFactor() : 1.0f;
}

Canvas* RectTransform::canvas() const {
  return node().GetComponentInParent<Canvas>();
}

void RectTransform::GetScreenCorners(Vec2 (&corners)[4]) const {
  GetCanvasCorners(corners);
  const float scale = scaleFactor();
  const auto height = static_cast<float>(engine().device().screenHeight);
  for (auto& c : corners) c = CanvasToScreen(c, scale, height);
}

UiRect RectTransform::screenRect() const {
  Vec2 c[4];
  GetScreenCorners(c);
  // Screen y is flipped and the node may be rotated, so no fixed corner is the minimum; every
  // corner is compared.
  UiRect r{c[0], c[0]};
  for (const auto& p : c) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

Vec2 RectTransform::screenCenter() const {
  Vec2 c[4];
  GetScreenCorners(c);
  // Opposite corners share their midpoint with the rectangle under any scale or rotation.
  return (c[0] + c[2]) * 0.5f;
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
  const RectFrame f = frame();
  // A zero scale here or in an ancestor makes the matrix impossible to invert; `local` is then
  // left unwritten.
  if (std::abs(glm::determinant(f.toCanvas)) < 1e-12f) return false;
  const float height = static_cast<float>(engine().device().screenHeight);
  const Vec2 canvasPoint = ScreenToCanvas(screenPoint, scaleFactor(), height);
  local = Vec2(glm::inverse(f.toCanvas) * Vec3(canvasPoint, 1));
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  // Testing in local coordinates follows the rotated shape, not its wider screen bounds.
  return ScreenToLocal(screenPoint, local) && rect().Contains(local);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int a = static_cast<int>(axis);
  const Vec2 parentSize = ParentFrame().size;
  // Solves FrameIn's size formula for sizeDelta: 300 wide with anchors 0 and 1 in a 400-wide
  // parent stores -100.
  sizeDelta[a] = size - parentSize[a] * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const int a = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
  const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  anchorMin[a] = anchorMax[a] = end ? 1.0f : 0.0f;
  sizeDelta[a] = size;
  // Measures from the edge to the pivot: inset 10, size 100 and pivot 0.25 give 35 from the left
  // edge or -85 from the right one.
  anchoredPosition[a] = end ? -inset - size * (1 - pivot[a]) : inset + size * pivot[a];
}

void RectTransform::SetPivot(Vec2 newPivot, bool keepPosition) {
  if (keepPosition) {
    const Vec2 shift = (newPivot - pivot) * size();
    const glm::mat3 m = UiNodeMatrix(node(), Vec2(0));
    // The pivot's own move, through scale and rotation, less what the reference point between
    // spread anchors moves by itself. Unscaled, width 100 with joined anchors and pivot 0 to 0.5
    // adds 50. The old pivot is needed for this, so it is overwritten last.
    anchoredPosition += Vec2(m * Vec3(shift, 0)) - (anchorMax - anchorMin) * (newPivot - pivot) * ParentFrame().size;
  }
  pivot = newPivot;
}

void RectTransform::Stretch() {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  anchoredPosition = Vec2(0);
  sizeDelta = Vec2(0);
}

void RectTransform::SetOffsetMin(Vec2 value) {
  const Vec2 change = value - offsetMin();
  sizeDelta -= change;
  // Shifting the pivot by this share cancels the size change at the upper-right corner, so
  // offsetMax stays as it was.
  anchoredPosition += change * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
  const Vec2 change = value - offsetMax();
  sizeDelta += change;
  // The counterpart of SetOffsetMin: this share keeps offsetMin unchanged.
  anchoredPosition += change * pivot;
}

}  // namespace engine
