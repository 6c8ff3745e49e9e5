#include "engine/ui/Label.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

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

TextLayout Label::LayoutIn(Vec2 box) const {
  TextLayoutOptions options;
  options.maxWidth = wrap ? std::max(box.x, 0.0f) : std::numeric_limits<float>::infinity();
  options.lineSpacing = lineSpacing;
  options.box = box;
  options.align = AlignmentFactor(alignment);
  options.emptySize = fontSize;
  return TextLayout::Build(runs(), Metrics(), options);
}

TextLayout Label::Layout() const {
  const auto* rt = rectTransform();
  return LayoutIn(rt ? rt->size() : Vec2(0));
}

Vec2 Label::PreferredSize(float maxWidth) const {
  const auto& r = runs();
  const auto* metrics = engine().Service<TextMetrics>();
  const uint64_t generation = metrics ? metrics->generation() : 0;
  const float width =
      wrap && std::isfinite(maxWidth) ? std::max(maxWidth, 0.0f) : std::numeric_limits<float>::infinity();
  Measured& m = measured_;
  if (m.runsVersion == runsVersion_ && m.metricsGeneration == generation && m.maxWidth == width &&
      m.lineSpacing == lineSpacing && m.wrap == wrap && m.font == font)
    return m.size;
  TextLayoutOptions options;
  options.maxWidth = width;
  options.lineSpacing = lineSpacing;
  options.emptySize = fontSize;
  m = Measured{runsVersion_,
               generation,
               width,
               lineSpacing,
               wrap,
               font,
               r.empty() ? Vec2(0) : TextLayout::Build(r, Metrics(), options).size};
  return m.size;
}

}  // namespace engine
