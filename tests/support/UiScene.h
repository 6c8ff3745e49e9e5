#pragma once
// Helpers for tests that build UI scenes from JSON, the way scene files describe them. Canvases
// here use one canvas unit per pixel; rectangles are placed by their bottom-left corner.
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"

namespace grocer::testing {

inline std::string JoinJson(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

/// A component entry: {"type": ..., "fields": ...}.
inline std::string Comp(const std::string& type, const std::string& fields = "") {
  if (fields.empty()) return R"({"type":")" + type + R"("})";
  return R"({"type":")" + type + R"(","fields":)" + fields + "}";
}

inline std::string Num(float v) {
  return std::to_string(v);
}

/// A rectangle whose bottom-left corner sits at (x, y) of its parent's bottom-left.
inline std::string Rect(float x, float y, float w, float h) {
  return Comp("RectTransform", R"({"anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"anchoredPosition":[)" + Num(x) +
                                   "," + Num(y) + R"(],"sizeDelta":[)" + Num(w) + "," + Num(h) + "]}");
}

/// A node with components and children.
inline std::string Node(const std::string& name, const std::vector<std::string>& components,
                        const std::vector<std::string>& children = {}, bool active = true) {
  return R"({"name":")" + name + R"(","active":)" + (active ? "true" : "false") + R"(,"components":[)" +
         JoinJson(components) + R"(],"children":[)" + JoinJson(children) + "]}";
}

/// A root canvas of constant pixel size.
inline std::string CanvasNode(const std::string& name, const std::vector<std::string>& children, int sortingOrder = 0,
                              const std::vector<std::string>& more = {}) {
  std::vector<std::string> comps{
      Comp("Canvas", R"({"scaleMode":0,"sortingOrder":)" + std::to_string(sortingOrder) + "}")};
  comps.insert(comps.end(), more.begin(), more.end());
  return Node(name, comps, children);
}

/// Loads a scene of these root nodes as the active scene.
inline bool LoadUiScene(engine::Engine& engine, const std::vector<std::string>& roots) {
  engine.assets().Override("scenes/UiTest.json", R"({"nodes":[)" + JoinJson(roots) + "]}");
  return engine.scenes().LoadSceneNow("UiTest");
}

/// Screen pixels (top-left origin) of a canvas point (bottom-left origin, one unit per pixel).
inline engine::Vec2 ScreenAt(engine::Engine& engine, float x, float y) {
  return {x, static_cast<float>(engine.device().screenHeight) - y};
}

}  // namespace grocer::testing
