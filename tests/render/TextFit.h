#pragma once
// What a person would call broken in a drawn panel: a text that needs more room than its box
// (by its measured size, or by the ink of its glyphs), and a graphic that runs off the screen
// (rows a scroll list masks may lie beyond it until scrolled to).
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/SceneNode.h"
#include "engine/text/FontFace.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace grocer::testing {

/// The inked bounds of a label's layout in its box's coordinates (top-left origin, y down);
/// empty (max < min) when nothing is inked.
inline engine::UiRect InkOf(const engine::Label& label, const engine::TextLayout& layout) {
  engine::UiRect ink{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
  const auto& runs = label.runs();
  for (const auto& line : layout.lines)
    for (const auto& g : line.glyphs) {
      if (!g.face || g.run >= runs.size()) continue;
      const engine::GlyphBox box = g.face->InkBox(g.glyph);
      if (box.right <= box.left) continue;
      const float size = runs[g.run].size;
      const engine::Vec2 pen(line.x + g.x + g.offset.x, line.baseline + g.offset.y);
      ink.min = glm::min(ink.min, pen + engine::Vec2(box.left, box.top) * size);
      ink.max = glm::max(ink.max, pen + engine::Vec2(box.right, box.bottom) * size);
    }
  return ink;
}

/// With `byInk` a text is out of place when its glyphs' ink leaves its box, else when its
/// measured size does not fit the box. Ink may reach a tenth of an em below the box: Arabic
/// descenders hang lower than the Latin line box the text is centred by, and that still reads
/// as inside.
inline std::vector<std::string> TextsOutOfPlace(engine::SceneNode& top, float screenWidth, float screenHeight,
                                                bool byInk = false) {
  std::vector<std::string> out;
  const auto check = [&](engine::SceneNode& n, bool masked, auto& self) -> void {
    if (!n.activeSelf()) return;
    masked = masked || n.GetComponent<engine::RectMask2D>();
    auto* rt = n.GetComponent<engine::RectTransform>();
    if (auto* label = n.GetComponent<engine::Label>(); label && rt && !label->plainText().empty()) {
      const engine::Vec2 box = rt->size();
      const engine::UiRect ink = InkOf(*label, label->LayoutIn(box));
      const float descent = 1 + 0.1f * label->fontSize;
      if (byInk && !ink.empty() &&
          (ink.min.x < -1 || ink.min.y < -1 || ink.max.x > box.x + 1 || ink.max.y > box.y + descent))
        out.push_back(n.path() + " \"" + label->plainText() + "\" inks " + std::to_string(ink.min.x) + "," +
                      std::to_string(ink.min.y) + " to " + std::to_string(ink.max.x) + "," + std::to_string(ink.max.y) +
                      " in " + std::to_string(box.x) + "x" + std::to_string(box.y));
      const engine::Vec2 need = label->PreferredSize(label->wrap ? box.x : std::numeric_limits<float>::infinity());
      if (!byInk && (need.x > box.x + 1 || need.y > box.y + 1))
        out.push_back(n.path() + " \"" + label->plainText() + "\" needs " + std::to_string(need.x) + "x" +
                      std::to_string(need.y) + " in " + std::to_string(box.x) + "x" + std::to_string(box.y));
    }
    if (rt && !masked && n.GetComponent<engine::Graphic>()) {
      const engine::UiRect r = rt->screenRect();
      if (r.min.x < -1 || r.min.y < -1 || r.max.x > screenWidth + 1 || r.max.y > screenHeight + 1)
        out.push_back(n.path() + " runs off the screen");
    }
    for (size_t i = 0; i < n.childCount(); ++i) self(*n.child(i), masked, self);
  };
  check(top, false, check);
  return out;
}

}  // namespace grocer::testing
