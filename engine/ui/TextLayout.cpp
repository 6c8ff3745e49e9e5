#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// A hair of tolerance, so text measured at its own width does not wrap on rounding.
constexpr float kFitTolerance = 1e-3f;

struct Builder {
  const std::vector<TextRun>& runs;
  const FontMetrics& metrics;
  const TextLayoutOptions& options;
  std::vector<TextLine> lines;
  std::vector<float> lineSizes;  // the largest font size on each line
  TextLine line;
  float lineSize = 0;
  float pen = 0;
  size_t breakAt = 0;  // glyphs before this index end in a space: the line may break there

  void Finish(uint32_t end, float fallbackSize) {
    line.end = end;
    line.penEnd = pen;
    line.width = 0;
    for (auto it = line.glyphs.rbegin(); it != line.glyphs.rend(); ++it)
      if (!IsSpace(it->c)) {
        line.width = it->x + it->advance;
        break;
      }
    lines.push_back(std::move(line));
    lineSizes.push_back(lineSize > 0 ? lineSize : fallbackSize);
    line = TextLine{};
    line.first = end;
    lineSize = 0;
    pen = 0;
    breakAt = 0;
  }

  float SizeOf(const std::vector<LaidGlyph>& glyphs, size_t from) const {
    float s = 0;
    for (size_t i = from; i < glyphs.size(); ++i) s = std::max(s, runs[glyphs[i].run].size);
    return s;
  }

  // Starts a new line with the glyphs from `from` on; `next` is the index of the character
  // about to be added.
  void Wrap(size_t from, uint32_t next, float fallbackSize) {
    std::vector<LaidGlyph> carried(line.glyphs.begin() + static_cast<std::ptrdiff_t>(from), line.glyphs.end());
    line.glyphs.resize(from);
    const uint32_t end = carried.empty() ? next : carried.front().index;
    lineSize = SizeOf(line.glyphs, 0);
    pen = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().advance;
    Finish(end, fallbackSize);
    const float shift = carried.empty() ? 0 : carried.front().x;
    for (auto& g : carried) {
      g.x -= shift;
      pen = g.x + g.advance;
    }
    lineSize = SizeOf(carried, 0);
    line.glyphs = std::move(carried);
  }

  void Add(char32_t c, uint32_t run, uint32_t index) {
    const TextRun& r = runs[run];
    const float size = std::isfinite(r.size) && r.size > 0 ? r.size : 0;
    const float advance = metrics.Advance(c == U'\t' ? U' ' : c, r.bold) * size;
    const bool wrapping = std::isfinite(options.maxWidth);
    if (wrapping && !IsSpace(c) && !line.glyphs.empty() && pen + advance > options.maxWidth + kFitTolerance) {
      // Carry the word begun after the last space; with no space to break at, break here.
      const size_t n = line.glyphs.size();
      Wrap(breakAt > 0 && breakAt < n ? breakAt : n, index, size);
    }
    line.glyphs.push_back({c, run, index, pen, advance});
    pen += advance;
    lineSize = std::max(lineSize, size);
    if (IsSpace(c)) breakAt = line.glyphs.size();
  }
};

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const FontMetrics& metrics,
                             const TextLayoutOptions& options) {
  Builder b{runs, metrics, options, {}, {}, {}, 0, 0, 0};
  uint32_t index = 0;
  float lastSize = options.emptySize;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    lastSize = runs[r].size;
    for (char32_t c : DecodeUtf8(runs[r].text)) {
      if (c == U'\n') {
        b.Finish(index, runs[r].size);
        b.line.first = index + 1;
      } else if (c != U'\r') {
        b.Add(c, r, index);
      }
      ++index;
    }
  }
  b.Finish(index, lastSize);

  TextLayout out;
  out.lines = std::move(b.lines);
  const float spacing = std::isfinite(options.lineSpacing) ? options.lineSpacing : 1.0f;
  float top = 0;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& l = out.lines[i];
    const float size = b.lineSizes[i];
    l.top = top;
    l.baseline = top + metrics.Ascent() * size;
    l.height = std::max(metrics.LineHeight() * size * spacing, 0.0f);
    top += l.height;
    out.size.x = std::max(out.size.x, l.width);
  }
  out.size.y = top;
  const float offsetY = (options.box.y - out.size.y) * options.align.y;
  for (TextLine& l : out.lines) {
    l.x = (options.box.x - l.width) * options.align.x;
    l.top += offsetY;
    l.baseline += offsetY;
  }
  return out;
}

TextLayout::Caret TextLayout::CaretAt(uint32_t index) const {
  if (lines.empty()) return {};
  // The last line starting at or before the index: a soft-wrapped boundary shows at the start
  // of the next line.
  const TextLine* line = &lines.front();
  for (const TextLine& l : lines)
    if (l.first <= index) line = &l;
  float x = line->penEnd;
  for (const LaidGlyph& g : line->glyphs)
    if (g.index >= index) {
      x = g.x;
      break;
    }
  return {line->x + x, line->top, line->height};
}

}  // namespace engine
