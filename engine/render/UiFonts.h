#pragma once
// The UI's font atlas: each family a label asks for, regular and bold, rasterised at a few pixel
// sizes from the system's font files (FontCatalog) with the UI's glyph ranges, and the metrics
// text layout reads from them. Sizes are em sizes: a label's fontSize is the em, as in the
// usual retained UI model, not the line height. It uploads the atlas itself, in one channel.
// Internal to engine/render; needs an ImGui context with the OpenGL3 backend's objects made.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontMetrics.h"

struct ImFont;

namespace engine {

class TextMetrics;

class UiFonts {
 public:
  /// Em sizes in pixels the atlas holds; text in between is scaled from the nearest.
  static constexpr float kSizes[] = {15, 24, 38, 60};
  static constexpr int kSizeCount = 4;

  explicit UiFonts(TextMetrics& metrics);
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  /// Loads the default family; false when no font file was found (ImGui's built-in font then
  /// stands in, ASCII only).
  bool Load();
  /// Rebuilds the atlas when a label asked for a family not loaded yet; outside an ImGui frame.
  void Update();

  /// What to draw a run with.
  struct Face {
    const ImFont* font = nullptr;
    /// Pixel height of the font per em.
    float emRatio = 1;
    /// No bold file: the renderer thickens the regular face.
    bool fakeBold = false;
  };
  /// The face for a label's font at an em size in pixels; an unloaded family is requested and
  /// the default family serves until the next Update.
  Face Get(std::string_view font, bool bold, float pixelSize);
  /// A face for the developer panels' default, about 16 pixels.
  const ImFont* panelFont() const { return panelFont_; }
  bool hasFont() const { return hasFont_; }

 private:
  struct Family;
  class Metrics;
  void Build();
  void Upload();
  Family* Loaded(std::string_view name);

  TextMetrics& textMetrics_;
  std::vector<std::unique_ptr<Family>> families_;
  std::set<std::string> wanted_;
  std::set<std::string, std::less<>> warned_;
  std::set<std::string> announced_;
  const ImFont* panelFont_ = nullptr;
  bool hasFont_ = false;
  bool dirty_ = false;
  unsigned texture_ = 0;
};

}  // namespace engine
