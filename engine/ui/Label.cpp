/*
 * Turns the label's text and style into runs, and the runs into a layout or a size, rebuilding
 * each only when something it depends on has changed. The fields are public and carry no change
 * flag, so every call compares them with the values used last time. A change in the runs raises
 * runsVersion_, which makes both the stored layout and the stored size out of date.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void Label::OnEnable() {
  engine().RequireService<UiEventSystem>().RegisterLabel(this);
}

void Label::OnDisable() {
  if (auto* ui = engine().Service<UiEventSystem>()) ui->UnregisterLabel(this);
}

const std::vector<TextRun>& Label::runs() const {
  TextRun base;
  base.colour = colour;
  base.size = fontSize;
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
  if (cached_ && cachedText_ == text && cachedRich_ == richText && cachedBase_ == base) return runs_;
  cached_ = true;
  ++runsVersion_;
  cachedText_ = text;
  cachedRich_ = richText;
  // Saved while base.text is still empty. Saved after the text is filled in below, it would not
  // match the base built by the next call, and plain text would be rebuilt every time.
  cachedBase_ = base;
  if (richText) {
    runs_ = ParseRichText(text, base);
  } else {
    runs_.clear();
    if (!text.empty()) {
      base.text = text;
      runs_.push_back(base);
    }
  }
  return runs_;
}

std::string Label::plainText() const {
  std::string out;
  for (const auto& r : runs()) out += r.text;
  return out;
}

const FontMetrics& Label::Metrics() const {
  const auto* metrics = engine().Service<TextMetrics>();
  return metrics ? metrics->For(font) : EstimatedFontMetrics::Instance();
}

Label::Inputs Label::CurrentInputs() const {
  runs();  // brings runsVersion_ up to date
  const auto* metrics = engine().Service<TextMetrics>();
  const auto* direction = engine().Service<UiDirection>();
  return {runsVersion_,
          metrics ? metrics->generation() : 0,
          direction ? direction->generation() : 0,
          lineSpacing,
          wrap,
          ellipsis,
          alignment,
          font};
}

TextLayoutOptions Label::Options(Vec2 box, float maxWidth) const {
  const bool rightToLeft = UiDirection::IsRightToLeft(engine());
  TextLayoutOptions options;
  options.maxWidth = maxWidth;
  options.lineSpacing = lineSpacing;
  options.box = box;
  options.align = AlignmentFactor(alignment);
  // Mirrors the horizontal factor: 0 becomes 1, and centred text at 0.5 stays put.
  if (rightToLeft) options.align.x = 1 - options.align.x;
  options.rightToLeftFallback = rightToLeft;
  options.emptySize = fontSize;
  return options;
}

// Keeps one layout only, so asking for alternating boxes rebuilds it each time and overwrites what
// an earlier reference points to.
const TextLayout& Label::LayoutIn(Vec2 box) const {
  const Inputs inputs = CurrentInputs();
  if (laid_.inputs == inputs && laid_.box == box) return laid_.layout;
  // Measure first: loading a font on first use moves the generation.
  const FontMetrics& metrics = Metrics();
  TextLayoutOptions options = Options(box, wrap ? std::max(box.x, 0.0f) : std::numeric_limits<float>::infinity());
  options.ellipsis = ellipsis;
  laid_.layout = TextLayout::Build(runs(), metrics, options);
  // Taken again, because Metrics() may have moved the generation since `inputs` was read. Storing
  // the older value would make the next call build the same layout again.
  laid_.inputs = CurrentInputs();
  laid_.box = box;
  return laid_.layout;
}

const TextLayout& Label::Layout() const {
  const auto* rt = rectTransform();
  return LayoutIn(rt ? rt->size() : Vec2(0));
}

Vec2 Label::PreferredSize(float maxWidth) const {
  // Without wrapping, or with a limit that is not finite, the width becomes infinity, so such
  // calls share one stored result. A real width is never negative, so the initial maxWidth of -1
  // cannot match.
  const float width =
      wrap && std::isfinite(maxWidth) ? std::max(maxWidth, 0.0f) : std::numeric_limits<float>::infinity();
  const Inputs inputs = CurrentInputs();
  Measured& m = measured_;
  if (m.inputs == inputs && m.maxWidth == width) return m.size;
  const FontMetrics& metrics = Metrics();
  const auto& r = runs();
  // The ellipsis option is left unset here, so the size is that of the whole text and not of a cut
  // one. Empty text measures zero in both directions.
  m.size = r.empty() ? Vec2(0) : TextLayout::Build(r, metrics, Options(Vec2(0), width)).size;
  m.inputs = CurrentInputs();
  m.maxWidth = width;
  return m.size;
}

}  // namespace engine
