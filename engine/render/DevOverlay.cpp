/*
 * Draws a developer window as a UiRenderer panel and passes pointer input into ImGui's IO state.
 * Draw samples the frame time, handles the toggle key and records the window's rectangle; the Tap
 * methods run on input and use that rectangle, through Captures, to decide whether the game should
 * miss an event. The UiRenderer must outlive the overlay, because the destructor removes the panel
 * from it.
 */
#include "engine/render/DevOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/OverlayStats.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/RenderRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float kMaxTimeScale = 4;
}

DevOverlay::DevOverlay(Engine& engine, UiRenderer& ui) : engine_(engine), ui_(ui) {
  panelId_ = ui_.AddPanel([this] { Draw(); });
}

DevOverlay::~DevOverlay() {
  ui_.RemovePanel(panelId_);
}

bool DevOverlay::Captures() const {
  if (!visible_ || !ImGui::GetCurrentContext()) return false;
  // ImGui learns what it hovers at its next frame; the window's last rectangle knows now.
  return ImGui::GetIO().WantCaptureMouse || windowRect_.Contains(mouse_);
}

void DevOverlay::TapMouseMove(Vec2 pixels) {
  mouse_ = pixels;
  if (ImGui::GetCurrentContext()) ImGui::GetIO().MousePos = ImVec2(pixels.x, pixels.y);
}

bool DevOverlay::TapMouseButton(MouseButton button, bool down) {
  if (!ImGui::GetCurrentContext()) return false;
  // ImGui numbers its buttons left 0, right 1, middle 2, so anything that is neither left nor
  // right counts as middle.
  const int i = button == MouseButton::Left ? 0 : button == MouseButton::Right ? 1 : 2;
  ImGui::GetIO().MouseDown[i] = down;
  // A release updates ImGui but is never claimed, so a button pressed in the game and let go over
  // the window does not stay down there.
  return down && Captures();
}

bool DevOverlay::TapWheel(Vec2 steps) {
  if (!ImGui::GetCurrentContext()) return false;
  if (!Captures()) return false;
  ImGui::GetIO().MouseWheel += steps.y;
  ImGui::GetIO().MouseWheelH += steps.x;
  return true;
}

void DevOverlay::Draw() {
  // Sampling and the toggle key come before the visibility test, so the graph has a history when
  // the window opens and the key works while it is hidden.
  Time& time = engine_.time();
  frameMs_[next_] = time.unscaledDeltaTime() * 1000.0f;
  next_ = (next_ + 1) % kHistory;
  filled_ = std::min(filled_ + 1, kHistory);
  if (engine_.RequireService<Input>().GetKeyDown(toggleKey)) visible_ = !visible_;
  // The maximum lies below the minimum, an empty rectangle. It stays so on the early returns, for
  // a hidden or collapsed window.
  windowRect_ = {Vec2(0), Vec2(-1)};
  if (!visible_) return;

  ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  // Begin clears visible_ when the close box is clicked. ImGui wants End after every Begin, even
  // one that returned false.
  if (!ImGui::Begin("Developer", &visible_, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::End();
    return;
  }
  // The history in time order, oldest first.
  std::array<float, kHistory> ordered{};
  float sum = 0, worst = 0;
  for (int i = 0; i < filled_; ++i) {
    // Adding kHistory keeps the index from going negative. With a full ring and next_ = 5, i = 0
    // gives 5, the oldest sample; with three samples and next_ = 3 it gives 0.
    const float ms = frameMs_[(next_ - filled_ + i + kHistory) % kHistory];
    ordered[i] = ms;
    sum += ms;
    worst = std::max(worst, ms);
  }
  const float average = filled_ ? sum / static_cast<float>(filled_) : 0;
  ImGui::Text("frame %.2f ms (%.0f fps), mean %.2f ms, worst %.2f ms", time.unscaledDeltaTime() * 1000.0f,
              average > 0 ? 1000.0f / average : 0.0f, average, worst);
  // The graph's top is at least 33.4 ms, so small variations in fast frames do not fill its
  // height.
  ImGui::PlotLines("##frames", ordered.data(), filled_, 0, nullptr, 0.0f, std::max(worst, 33.4f), ImVec2(320, 60));

  const RenderStats& render = engine_.RequireService<RenderRegistry>().stats();
  ImGui::Text("draw calls %d, triangles %d", render.drawCalls, render.triangles);
  ImGui::Text("UI: %d graphics, %d draw commands", ui_.stats().graphics, ui_.stats().drawCommands);
  const size_t nodes = engine_.scenes().active().nodeCount() + engine_.scenes().persistent().nodeCount();
  ImGui::Text("game objects %zu", nodes);
  for (const auto& [name, value] : engine_.RequireService<OverlayStats>().values())
    ImGui::Text("%s %g", name.c_str(), value);

  float scale = time.timeScale();
  if (ImGui::SliderFloat("time scale", &scale, 0.0f, kMaxTimeScale, "%.2f")) time.SetTimeScale(scale);
  if (ImGui::Button("pause")) time.SetTimeScale(0);
  ImGui::SameLine();
  if (ImGui::Button("1x")) time.SetTimeScale(1);
  ImGui::SameLine();
  if (ImGui::Button("2x")) time.SetTimeScale(2);
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  windowRect_ = {Vec2(pos.x, pos.y), Vec2(pos.x + size.x, pos.y + size.y)};
  ImGui::End();
}

}  // namespace engine
