#pragma once
// The developer overlay: a real ImGui window, shown and hidden with a key (F1), with the frame
// time and a graph of the recent frames, the renderer's draw calls and triangles, the UI's draw
// commands, the number of scene nodes, the numbers game code reports (engine/app/OverlayStats,
// e.g. "customers") and the time scale, which its slider changes. It feeds ImGui from the
// platform's input as an InputTap and keeps presses over its window from the game.
#include <array>

#include "engine/input/InputTap.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;
class UiRenderer;

class DevOverlay : public InputTap {
 public:
  DevOverlay(Engine& engine, UiRenderer& ui);
  ~DevOverlay() override;
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  /// The key that shows and hides the window.
  Key toggleKey = Key::F1;
  bool visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  void TapMouseMove(Vec2 pixels) override;
  bool TapMouseButton(MouseButton button, bool down) override;
  bool TapWheel(Vec2 steps) override;

 private:
  void Draw();
  /// ImGui has the pointer: the window is shown and under it.
  bool Captures() const;

  Engine& engine_;
  UiRenderer& ui_;
  int panelId_ = 0;
  bool visible_ = false;
  static constexpr int kHistory = 180;
  std::array<float, kHistory> frameMs_{};
  int next_ = 0;
  int filled_ = 0;
  Vec2 mouse_{-1, -1};
  UiRect windowRect_{Vec2(0), Vec2(-1)};
};

}  // namespace engine
