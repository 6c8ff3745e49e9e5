/*
 * Turns an image's settings into triangles and uses the same triangles to decide whether a pointer
 * hits the sprite's opaque part. BuildGeometry picks one of three paths: a nine-slice grid, a
 * single quad, or a partial fill that ends in a cropped quad or a radial fan. It appends to the
 * caller's vector and does not clear it. Positions are in the rectangle's own coordinates, with uv
 * (0, 0) at the bottom left. The hit test builds the geometry afresh, finds the triangle under the
 * point and reads the sprite's alpha there, so changes to the geometry change the hits too.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/ui/SpriteCatalog.h"

namespace engine {

namespace {

// Appends two triangles that share the bl-tr diagonal. Rectangles with no width or height add
// nothing, so callers may pass collapsed slices without checking them.
void Quad(std::vector<UiVertex>& out, const UiRect& p, const UiRect& uv) {
  if (p.width() <= 0 || p.height() <= 0) return;
  const UiVertex bl{p.min, uv.min}, tl{{p.min.x, p.max.y}, {uv.min.x, uv.max.y}}, tr{p.max, uv.max},
      br{{p.max.x, p.min.y}, {uv.max.x, uv.min.y}};
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// A point on the square [-1, 1]² in the direction of `degrees`.
Vec2 OnSquare(float degrees) {
  // Dividing by the larger component pushes the unit vector out to the square's edge: 45 degrees
  // gives (1, 1) and 0 degrees gives (1, 0). That component is at least about 0.7, so the division
  // cannot be by zero.
  const float a = glm::radians(degrees);
  const Vec2 d(std::cos(a), std::sin(a));
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Builds a fan of triangles around the centre. Each corner inside the sweep gets its own boundary
// point, because a triangle spanning a corner would cut it off. From the bottom, clockwise, with
// amount 0.25, the sweep is 90 and the offsets are 0, 45 and 90, which makes two triangles meeting
// at the bottom left corner.
void RadialFill(std::vector<UiVertex>& out, const UiRect& r, float amount, int origin, bool clockwise) {
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  // The double modulo keeps the index in 0..3 for negative origins too: -1 becomes 3, left.
  const float start = kStart[((origin % 4) + 4) % 4];
  const float sweep = amount * 360;
  // Offsets along the sweep of the boundary points: start, the corners passed, end.
  std::vector<float> offsets{0};
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Adding 720 keeps the argument of fmod positive, since the difference can be as low as -405
    // and fmod keeps the sign of its input.
    float d = std::fmod((clockwise ? start - corner : corner - start) + 720.0f, 360.0f);
    if (d > 0 && d < sweep) offsets.push_back(d);
  }
  std::sort(offsets.begin(), offsets.end());
  offsets.push_back(sweep);
  const Vec2 centre = r.center(), half = r.size() * 0.5f;
  // Maps a point of the [-1, 1] square to a position in the rectangle and to its uv, so (0, 0)
  // becomes the centre with uv (0.5, 0.5).
  auto vertex = [&](Vec2 n) { return UiVertex{centre + n * half, (n + Vec2(1)) * 0.5f}; };
  const UiVertex c = vertex(Vec2(0));
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    const float a0 = clockwise ? start - offsets[i] : start + offsets[i];
    const float a1 = clockwise ? start - offsets[i + 1] : start + offsets[i + 1];
    out.insert(out.end(), {c, vertex(OnSquare(a0)), vertex(OnSquare(a1))});
  }
}

}  // namespace

float Image::fillAmount() const {
  // VisitFields exposes the raw field, so the value is checked on reading as well as in
  // SetFillAmount. A value that is not finite reads as full.
  return std::isfinite(fillAmount_) ? std::clamp(fillAmount_, 0.0f, 1.0f) : 1.0f;
}

void Image::SetFillAmount(float amount) {
  if (std::isfinite(amount)) fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  const auto* catalog = &engine().RequireService<SpriteCatalog>();
  const SpriteInfo* info = catalog ? catalog->Find(sprite) : nullptr;
  auto* rt = rectTransform();
  if (!info || !rt) return;
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, info->size.x);
  rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, info->size.y);
}

bool Image::IsRaycastLocationValid(Vec2 screenPoint) const {
  // Written as a negated comparison so that a NaN threshold also accepts the whole rectangle.
  if (!(alphaHitTestMinimumThreshold > 0) || sprite.empty()) return true;
  const auto* catalog = engine().Service<SpriteCatalog>();
  const SpriteAlpha* mask = catalog ? catalog->FindAlpha(sprite) : nullptr;
  // Without the sprite's pixels there is nothing to test against: the rectangle decides.
  if (!mask || mask->At(Vec2(0)) < 0) return true;
  const RectTransform* rt = rectTransform();
  Vec2 local;
  if (!rt || !rt->ScreenToLocal(screenPoint, local)) return false;
  std::vector<UiVertex> triangles;
  BuildGeometry(rt->frame(), triangles);
  // The sprite coordinate under the point, from the drawn triangle that holds it.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const UiVertex& a = triangles[i];
    const UiVertex& b = triangles[i + 1];
    const UiVertex& c = triangles[i + 2];
    // Solves ap = u * ab + v * ac. With a (0, 0), b (0, 10), c (10, 10) and the point (2, 5), det
    // is -100, u is 0.3 and v is 0.2. The same weights then blend the corners' uvs.
    const Vec2 ab = b.position - a.position, ac = c.position - a.position, ap = local - a.position;
    const float det = ab.x * ac.y - ab.y * ac.x;
    if (std::abs(det) < 1e-12f) continue;
    const float u = (ap.x * ac.y - ap.y * ac.x) / det;
    const float v = (ab.x * ap.y - ab.y * ap.x) / det;
    // A small tolerance, so rounding does not lose a point lying on the edge shared by two
    // triangles.
    constexpr float kEdge = -1e-5f;
    if (u < kEdge || v < kEdge || u + v > 1 - kEdge) continue;
    const Vec2 uv = a.uv + (b.uv - a.uv) * u + (c.uv - a.uv) * v;
    return mask->At(uv) >= alphaHitTestMinimumThreshold;
  }
  return false;  // the unfilled part of a filled image, or the margin of a preserved aspect
}

void Image::BuildGeometry(std::vector<UiVertex>& out) const {
  if (auto* rt = rectTransform()) BuildGeometry(rt->frame(), out);
}

void Image::BuildGeometry(const RectFrame& frame, std::vector<UiVertex>& out) const {
  UiRect r = frame.local();
  const auto* catalog = &engine().RequireService<SpriteCatalog>();
  const SpriteInfo* info = catalog && !sprite.empty() ? catalog->Find(sprite) : nullptr;
  const UiRect fullUv{{0, 0}, {1, 1}};

  if (type == ImageType::Sliced && info && info->border != Vec4(0) && info->size.x > 0 && info->size.y > 0) {
    // The border holds left, bottom, right and top in x, y, z and w. With left 20 and right 40 in
    // a width of 30, sx is 0.5 and the columns become 10 and 20. The middle one has no width left,
    // so Quad drops it. The uvs keep the unscaled borders, so the corners are squeezed, not
    // cropped.
    Vec4 b = glm::max(info->border, Vec4(0));
    // Borders wider than the rectangle shrink together so the corners still meet.
    const float sx = b.x + b.z > r.width() && b.x + b.z > 0 ? r.width() / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height() && b.y + b.w > 0 ? r.height() / (b.y + b.w) : 1.0f;
    const float xs[4] = {r.min.x, r.min.x + b.x * sx, r.max.x - b.z * sx, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + b.y * sy, r.max.y - b.w * sy, r.max.y};
    const float us[4] = {0, b.x / info->size.x, 1 - b.z / info->size.x, 1};
    const float vs[4] = {0, b.y / info->size.y, 1 - b.w / info->size.y, 1};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        Quad(out, {{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}}, {{us[x], vs[y]}, {us[x + 1], vs[y + 1]}});
    return;
  }

  // Shrinks the longer side and shares the spare room out by the pivot. A 200 by 100 sprite in a
  // 100 by 100 rectangle gets height 50, and a pivot of 0.5 leaves 25 below and above. A
  // nine-sliced image has already returned and ignores this setting.
  if (preserveAspect && info && info->size.x > 0 && info->size.y > 0 && r.width() > 0 && r.height() > 0) {
    const float spriteRatio = info->size.x / info->size.y;
    if (spriteRatio > r.width() / r.height()) {
      const float h = r.width() / spriteRatio;
      r.min.y += (r.height() - h) * frame.pivot.y;
      r.max.y = r.min.y + h;
    } else {
      const float w = r.height() * spriteRatio;
      r.min.x += (r.width() - w) * frame.pivot.x;
      r.max.x = r.min.x + w;
    }
  }

  if (type != ImageType::Filled) {
    Quad(out, r, fullUv);
    return;
  }
  const float f = fillAmount();
  if (f <= 0) return;
  if (f >= 1) {
    Quad(out, r, fullUv);
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      UiRect p = r, uv = fullUv;
      // Position and uv are cropped by the same share, so the sprite is revealed rather than
      // squeezed. At width 200 and f 0.25 from the right, the quad covers the last 50 units with
      // uvs from 0.75 to 1. Origins other than 1 fill from the left.
      if (fillOrigin == 1) {
        p.min.x = r.max.x - r.width() * f;
        uv.min.x = 1 - f;
      } else {
        p.max.x = r.min.x + r.width() * f;
        uv.max.x = f;
      }
      Quad(out, p, uv);
      break;
    }
    case FillMethod::Vertical: {
      UiRect p = r, uv = fullUv;
      if (fillOrigin == 1) {
        p.min.y = r.max.y - r.height() * f;
        uv.min.y = 1 - f;
      } else {
        p.max.y = r.min.y + r.height() * f;
        uv.max.y = f;
      }
      Quad(out, p, uv);
      break;
    }
    case FillMethod::Radial360:
      RadialFill(out, r, f, fillOrigin, fillClockwise);
      break;
  }
}

}  // namespace engine
