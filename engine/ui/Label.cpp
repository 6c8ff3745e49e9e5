#include "engine/ui/Label.h"

namespace engine {

const std::vector<TextRun>& Label::runs() const {
  TextRun base;
  base.colour = colour;
  base.size = fontSize;
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
  if (cached_ && cachedText_ == text && cachedRich_ == richText && cachedBase_ == base) return runs_;
  cached_ = true;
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

}  // namespace engine
