#pragma once
// A camera: projection settings and the conversions between screen points and world rays. The
// renderer draws from it; everything here works headless (screen size from Device).
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.05f;
  float farClip = 200;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  Colour background{0.55f, 0.7f, 0.85f, 1};
  int depth = 0;  // cameras draw in rising depth; the main camera is the lowest-depth "MainCamera"

  template <class V>
  void VisitFields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClip", nearClip);
    v("farClip", farClip);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("background", background);
    v("depth", depth);
  }

  /// The enabled camera tagged "MainCamera" with the lowest depth in the active or persistent
  /// scene, or null.
  static Camera* Main();
  /// The enabled cameras of the active and persistent scenes of `engine`, in the order they were
  /// enabled, into `out` (cleared first): a caller that keeps `out` allocates nothing per frame.
  static void Enabled(Engine& engine, std::vector<Camera*>& out);
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  /// Width / height of the screen.
  float aspect() const;
  Mat4 ViewMatrix() const;
  /// OpenGL clip space (depth -1 near to 1 far) for the view's own axes: +X right, +Y up, +Z
  /// forward, as in the world. Nothing is mirrored on the way to the screen.
  Mat4 ProjectionMatrix() const;
  /// A ray from the camera through a screen point in pixels (origin top-left, y down).
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  /// A ray through a viewport point (0..1 from bottom-left).
  Ray ViewportPointToRay(const Vec2& viewportPoint) const;
  /// Screen pixels (top-left origin) and depth along the view of a world point; z < 0 when
  /// behind the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
};

}  // namespace engine
