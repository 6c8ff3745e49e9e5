#pragma once
// What the renderer did in its last frame, for the developer overlay and the run report.

namespace engine {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  /// Mesh parts drawn, parts skipped outside the view or hidden, and of those the hidden ones.
  int instances = 0;
  int culled = 0;
  int occluded = 0;
  int batches = 0;
  int directionalLights = 0;
  int pointLights = 0;
  int outlines = 0;
  /// Real time spent building and submitting the frame, and between the last two frames.
  double renderMs = 0;
  double frameMs = 0;
  long frames = 0;
};

}  // namespace engine
