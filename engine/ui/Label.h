#pragma once
// A text label. It holds the text, its style and its rich-text runs; the renderer lays the runs
// out in the rectangle (font, size, alignment, wrapping) and draws them.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }  // texts rarely take pointers; a label over the world must not block it

  std::string text;
  /// Tags in the text are styles; with false they are shown as written.
  bool richText = true;
  /// The font's resource name; empty is the default font.
  std::string font;
  float fontSize = 36;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Long lines wrap at the rectangle's width; otherwise they run over it.
  bool wrap = true;
  float lineSpacing = 1;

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
  }

  /// The text in styled runs (one run when rich text is off); colours before effects.
  const std::vector<TextRun>& runs() const;
  /// The text as shown, without tags.
  std::string plainText() const;

 private:
  mutable std::vector<TextRun> runs_;
  mutable TextRun cachedBase_;
  mutable std::string cachedText_;
  mutable bool cachedRich_ = false;
  mutable bool cached_ = false;
};

}  // namespace engine
