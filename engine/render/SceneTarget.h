#pragma once
// Where the 3D view is drawn: straight into the window, or into an offscreen target at a share of
// the window's resolution and/or with several samples per pixel, then scaled up and resolved
// into the window (the UI is drawn over it afterwards, always at full resolution). Internal to
// engine/render.

namespace engine {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Binds the target for a window of `width` x `height` drawn at `scale` with `samples` per
  /// pixel (0 or 1: one); sets the size to draw at.
  void Begin(int width, int height, float scale, int samples, int& drawWidth, int& drawHeight);
  /// Copies an offscreen target into the window and binds the window again.
  void Finish();

 private:
  struct Buffers {
    unsigned fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
  };
  static void Ensure(Buffers& b, int width, int height, int samples, bool depth);
  static void Release(Buffers& b);

  Buffers scene_;
  Buffers resolve_;  // multisampled and scaled at once: resolved here first
  bool offscreen_ = false;
  bool twoSteps_ = false;
  int windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace engine
