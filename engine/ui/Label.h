#pragma once
// A text label. It holds the text, its style and its rich-text runs, and lays the runs out in its
// rectangle (font, size, alignment, wrapping, ellipsis) with the family's shaped fonts, or an
// estimate when there are none (engine/ui/TextMetrics); the renderer draws that very layout, so
// what is measured is what is drawn. In a right-to-left UI (UiDirection) left and right
// alignment swap. Sizes are canvas units, so text scales with the canvas and with the node's
// scale.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }  // texts rarely take pointers; a label over the world must not block it

  std::string text;
  /// Tags in the text are styles; with false they are shown as written.
  bool richText = true;
  /// The font family ("Sans", "Serif", "Mono", see FontCatalog); empty is the default, Sans.
  std::string font;
  float fontSize = 36;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Long lines wrap at the rectangle's width; otherwise they run over it.
  bool wrap = true;
  float lineSpacing = 1;
  /// A rounded plate drawn behind the text itself (not the whole rectangle), so a hint reads over
  /// any background; fully transparent (the default) draws none.
  Colour plate{0, 0, 0, 0};
  /// Text that does not fit the rectangle is cut at a cluster and ends in "…".
  bool ellipsis = false;

  template <class V>
  void VisitFields(V& v) {
    VisitGraphicFields(v);
    v("text", text);
    v("richText", richText);
    v("font", font);
    v("fontSize", fontSize);
    v("fontStyle", fontStyle);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
    v("plate", plate);
    v("ellipsis", ellipsis);
  }

  void OnEnable() override;
  void OnDisable() override;

  /// The text in styled runs (one run when rich text is off); colours before effects.
  const std::vector<TextRun>& runs() const;
  /// The text as shown, without tags.
  std::string plainText() const;

  /// The text laid out in a box of `box` canvas units, aligned, wrapped (at the box's width)
  /// and cut as set. Kept until the text, its style, the box or the fonts change; the
  /// reference holds until the next layout call.
  const TextLayout& LayoutIn(Vec2 box) const;
  /// The node's rectangle as the box.
  const TextLayout& Layout() const;
  /// The size the text needs, in canvas units: each paragraph on one line, or wrapped at
  /// `maxWidth` when the label wraps.
  Vec2 PreferredSize(float maxWidth = std::numeric_limits<float>::infinity()) const;

 private:
  const FontMetrics& Metrics() const;
  TextLayoutOptions Options(Vec2 box, float maxWidth) const;
  /// What a cached layout or measure depends on besides the runs.
  struct Inputs {
    uint64_t runsVersion = 0;
    uint64_t metricsGeneration = 0;
    uint64_t directionGeneration = 0;
    float lineSpacing = 0;
    bool wrap = false;
    bool ellipsis = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;

  mutable uint64_t runsVersion_ = 0;
  struct Measured {
    Inputs inputs;
    float maxWidth = -1;
    Vec2 size{0, 0};
  };
  mutable Measured measured_;
  struct Laid {
    Inputs inputs;
    Vec2 box{-1, -1};
    TextLayout layout;
  };
  mutable Laid laid_;
  mutable std::vector<TextRun> runs_;
  mutable TextRun cachedBase_;
  mutable std::string cachedText_;
  mutable bool cachedRich_ = false;
  mutable bool cached_ = false;
};

}  // namespace engine
