#pragma once
// Draws the retained UI (engine/ui) over the 3D frame with Dear ImGui's draw lists, in the
// Render phase after the 3D renderer: every visible image (tint, horizontal, vertical and radial
// fills, nine-sliced sprites from the sprite folders or icons drawn from models, and rounded or
// square rectangles in their colour where there is no sprite), labels as their shaped layout
// (engine/ui TextLayout: joined Arabic, Devanagari clusters, rich-text colour, bold, italic and
// size runs, alignment, wrapping, ellipsis), scaled with the canvas and with the node, so popups
// that tween their scale grow, the blinking caret of the focused text field
// and the key names of button shortcuts, all clipped by RectMask2D and faded by canvas groups.
// Developer panels (real ImGui windows) are drawn on top in the same frame. Needs a current
// OpenGL 3.3 context; installs the font's measures for text layout while it lives.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

class UiRenderer {
 public:
  /// What the last frame drew.
  struct Stats {
    int graphics = 0;
    int drawCommands = 0;
    int vertices = 0;
    /// Glyphs drawn as the font's missing-glyph box (a character no loaded font has).
    int missingGlyphs = 0;
  };

  /// Sets up ImGui and its OpenGL backend and loads the fonts; null with `error` set when it
  /// cannot. With `attach` the UI is drawn in every frame's Render phase.
  static std::unique_ptr<UiRenderer> Create(Engine& engine, std::string& error, bool attach = true);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the UI and the panels to the window's back buffer now.
  void RenderFrame();
  /// A panel drawn with ImGui's windows after the UI in every frame; returns an id.
  int AddPanel(std::function<void()> draw);
  void RemovePanel(int id);

  /// A font file was found (without one, ImGui's built-in ASCII font stands in).
  bool hasFont() const;
  const Stats& stats() const;
  /// Key names of shortcuts are printed on their buttons (off by default on phones).
  bool showShortcuts = true;

 private:
  struct Impl;
  explicit UiRenderer(Engine& engine);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
