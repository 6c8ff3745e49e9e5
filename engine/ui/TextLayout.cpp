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
constexpr char32_t kEllipsis = 0x2026;

float SizeOf(const TextRun& run) {
  return std::isfinite(run.size) && run.size > 0 ? run.size : 0;
}

// A paragraph's characters with the run and the plain-text index of each.
struct ParagraphText {
  std::u32string chars;
  std::vector<uint32_t> runs;
  std::vector<uint32_t> plain;
  uint32_t start = 0;   // plain-text index where the paragraph starts
  uint32_t end = 0;     // and where it ends (its newline, or the end of the text)
  float breakSize = 0;  // the size of an empty paragraph's line
};

// A cluster in logical order: the characters [first, end) of the paragraph, drawn by glyphs
// [glyphBegin, glyphEnd) of the shaped paragraph.
struct Unit {
  uint32_t first = 0;
  uint32_t end = 0;
  uint32_t run = 0;
  size_t glyphBegin = 0;
  size_t glyphEnd = 0;
  float width = 0;
  bool rightToLeft = false;
  bool space = false;
};

struct ShapedParagraph {
  const ParagraphText* text = nullptr;
  BidiParagraph bidi;
  std::vector<FontGlyph> glyphs;  // item by item; within an item in visual order
  std::vector<Unit> units;
  std::vector<uint32_t> unitOf;  // paragraph character -> unit
};

// Groups an item's glyphs into clusters: glyphs sharing a cluster value belong together, and a
// cluster runs to the next one's first character.
void AddUnits(ShapedParagraph& p, size_t glyphBegin, uint32_t begin, uint32_t end, uint32_t run, bool rightToLeft) {
  struct Group {
    uint32_t cluster;
    size_t begin, end;
  };
  std::vector<Group> groups;
  for (size_t g = glyphBegin; g < p.glyphs.size(); ++g) {
    const uint32_t cluster = std::clamp(p.glyphs[g].shaped.cluster, begin, end - 1);
    if (!groups.empty() && groups.back().cluster == cluster)
      groups.back().end = g + 1;
    else
      groups.push_back({cluster, g, g + 1});
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.cluster < b.cluster; });
  if (groups.empty()) groups.push_back({begin, glyphBegin, glyphBegin});  // nothing shaped: an empty cluster
  groups.front().cluster = begin;
  for (size_t k = 0; k < groups.size(); ++k) {
    const uint32_t first = groups[k].cluster;
    const uint32_t last = k + 1 < groups.size() ? groups[k + 1].cluster : end;
    if (last <= first) continue;  // a cluster split oddly by the font: its glyphs join the next
    Unit u{first, last, run, groups[k].begin, groups[k].end, 0, rightToLeft, IsSpace(p.text->chars[first])};
    for (size_t g = u.glyphBegin; g < u.glyphEnd; ++g) u.width += p.glyphs[g].shaped.advance;
    for (uint32_t c = first; c < last; ++c) p.unitOf[c] = static_cast<uint32_t>(p.units.size());
    p.units.push_back(u);
  }
}

ShapedParagraph ShapeParagraph(const ParagraphText& text, const std::vector<TextRun>& runs, const FontMetrics& metrics,
                               TextDirection direction, bool rightToLeftFallback) {
  ShapedParagraph p{&text, BidiParagraph(text.chars, direction, rightToLeftFallback), {}, {}, {}};
  const auto n = static_cast<uint32_t>(text.chars.size());
  p.unitOf.assign(n, 0);
  const std::vector<ScriptTag> scripts = TextShaper::ResolveScripts(text.chars);
  uint32_t begin = 0;
  while (begin < n) {
    uint32_t end = begin + 1;
    while (end < n && text.runs[end] == text.runs[begin] && p.bidi.level(end) == p.bidi.level(begin) &&
           scripts[end] == scripts[begin])
      ++end;
    const TextRun& run = runs[text.runs[begin]];
    const bool rightToLeft = p.bidi.IsRightToLeftAt(begin);
    // Digits inside Arabic read left to right: shape them without the Arabic shaper.
    const ScriptTag script =
        TextShaper::IsRightToLeft(scripts[begin]) == rightToLeft ? scripts[begin] : TextShaper::kCommon;
    const size_t first = p.glyphs.size();
    metrics.Shape({text.chars, begin, end, script, rightToLeft, run.bold}, p.glyphs);
    const float size = SizeOf(run);
    for (size_t g = first; g < p.glyphs.size(); ++g) {
      ShapedGlyph& s = p.glyphs[g].shaped;
      s.advance *= size;
      s.offsetX *= size;
      s.offsetY *= -size;  // the shaper's y points up
    }
    AddUnits(p, first, begin, end, text.runs[begin], rightToLeft);
    begin = end;
  }
  return p;
}

// The units [u0, u1) of a paragraph as one line, in visual order, the inked text from x 0.
TextLine LayLine(const ShapedParagraph& p, size_t u0, size_t u1) {
  TextLine line;
  line.rightToLeft = p.bidi.rightToLeft();
  if (u0 >= u1) return line;
  size_t inkEnd = u1;
  while (inkEnd > u0 && p.units[inkEnd - 1].space) --inkEnd;
  const std::vector<uint32_t> order = p.bidi.VisualOrder(p.units[u0].first, p.units[u1 - 1].end);
  std::vector<bool> placed(u1 - u0, false);
  const auto& plain = p.text->plain;
  float pen = 0;
  float inkMin = std::numeric_limits<float>::infinity(), inkMax = -inkMin;
  for (uint32_t c : order) {
    const uint32_t u = p.unitOf[c];
    if (u < u0 || u >= u1 || placed[u - u0]) continue;
    placed[u - u0] = true;
    const Unit& unit = p.units[u];
    const float start = pen;
    for (size_t g = unit.glyphBegin; g < unit.glyphEnd; ++g) {
      const FontGlyph& fg = p.glyphs[g];
      line.glyphs.push_back({fg.face, fg.shaped.glyph, p.text->chars[unit.first], unit.run, plain[unit.first], pen,
                             fg.shaped.advance, Vec2(fg.shaped.offsetX, fg.shaped.offsetY), fg.fakeBold});
      pen += fg.shaped.advance;
    }
    line.clusters.push_back({plain[unit.first], plain[unit.end - 1] + 1, start, pen - start, unit.rightToLeft});
    if (u < inkEnd) {
      inkMin = std::min(inkMin, start);
      inkMax = std::max(inkMax, pen);
    }
  }
  if (inkMin > inkMax) inkMin = inkMax = line.rightToLeft ? pen : 0;
  for (auto& g : line.glyphs) g.x -= inkMin;
  for (auto& c : line.clusters) c.x -= inkMin;
  line.width = inkMax - inkMin;
  line.penEnd = pen - inkMin;
  return line;
}

float InkedWidth(const ShapedParagraph& p, size_t u0, size_t u1) {
  while (u1 > u0 && p.units[u1 - 1].space) --u1;
  float w = 0;
  for (size_t u = u0; u < u1; ++u) w += p.units[u].width;
  return w;
}

// The units [u0, u1) cut to `limit` with an ellipsis at their logical end, reshaped as a
// paragraph of its own so the last letter kept takes its final form.
TextLine TruncatedLine(const ShapedParagraph& p, size_t u0, size_t u1, float limit, const std::vector<TextRun>& runs,
                       const FontMetrics& metrics) {
  const uint32_t styleRun = p.units[u1 > u0 ? u1 - 1 : u0].run;
  const TextDirection direction = p.bidi.rightToLeft() ? TextDirection::RightToLeft : TextDirection::LeftToRight;
  ParagraphText dots;
  dots.chars = std::u32string(1, kEllipsis);
  dots.runs = {styleRun};
  dots.plain = {0};
  const float dotsWidth = InkedWidth(ShapeParagraph(dots, runs, metrics, direction, false), 0, 1);
  size_t keep = u1;
  while (keep > u0 && InkedWidth(p, u0, keep) + dotsWidth > limit + kFitTolerance) --keep;
  for (;;) {
    size_t inked = keep;
    while (inked > u0 && p.units[inked - 1].space) --inked;
    ParagraphText cut;
    for (size_t u = u0; u < inked; ++u)
      for (uint32_t c = p.units[u].first; c < p.units[u].end; ++c) {
        cut.chars.push_back(p.text->chars[c]);
        cut.runs.push_back(p.text->runs[c]);
        cut.plain.push_back(p.text->plain[c]);
      }
    cut.chars.push_back(kEllipsis);
    cut.runs.push_back(styleRun);
    cut.plain.push_back(keep < p.units.size() ? p.text->plain[p.units[keep].first] : p.text->end);
    const ShapedParagraph shaped = ShapeParagraph(cut, runs, metrics, direction, false);
    TextLine line = LayLine(shaped, 0, shaped.units.size());
    // Joining forms can change a width a little; give up one more cluster when they do.
    if (line.width <= limit + kFitTolerance || keep == u0) {
      line.truncated = true;
      return line;
    }
    --keep;
  }
}

// One line of a paragraph before it is placed.
struct LineRange {
  size_t paragraph = 0;
  size_t u0 = 0, u1 = 0;
  uint32_t first = 0, end = 0;
  float size = 0;
  bool truncate = false;
};

std::vector<ParagraphText> SplitParagraphs(const std::vector<TextRun>& runs, float emptySize) {
  std::vector<ParagraphText> out(1);
  uint32_t index = 0;
  float lastSize = emptySize;
  for (uint32_t r = 0; r < runs.size(); ++r) {
    lastSize = runs[r].size;
    for (char32_t c : DecodeUtf8(runs[r].text)) {
      if (c == U'\n') {
        out.back().end = index;
        out.back().breakSize = runs[r].size;
        out.emplace_back().start = index + 1;
      } else if (c != U'\r') {
        out.back().chars.push_back(c);
        out.back().runs.push_back(r);
        out.back().plain.push_back(index);
      }
      ++index;
    }
  }
  out.back().end = index;
  out.back().breakSize = lastSize;
  return out;
}

// Breaks a shaped paragraph into lines of units, after the last space that keeps a line within
// `maxWidth`, else between clusters.
void BreakLines(const ShapedParagraph& p, size_t paragraph, float maxWidth, std::vector<LineRange>& out) {
  const ParagraphText& text = *p.text;
  const bool wrapping = std::isfinite(maxWidth);
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t lineStart = 0, breakAt = 0;
  float pen = 0;
  for (size_t u = 0; u < p.units.size(); ++u) {
    const Unit& unit = p.units[u];
    if (wrapping && !unit.space && u > lineStart && pen + unit.width > maxWidth + kFitTolerance) {
      const size_t cut = breakAt > lineStart && breakAt <= u ? breakAt : u;
      ranges.emplace_back(lineStart, cut);
      pen = 0;
      for (size_t k = cut; k < u; ++k) pen += p.units[k].width;
      lineStart = cut;
      breakAt = 0;
    }
    pen += unit.width;
    if (unit.space) breakAt = u + 1;
  }
  ranges.emplace_back(lineStart, p.units.size());
  for (size_t k = 0; k < ranges.size(); ++k) {
    const auto [u0, u1] = ranges[k];
    LineRange line{paragraph, u0, u1, text.start, text.end, text.breakSize, false};
    if (k > 0) line.first = text.plain[p.units[u0].first];
    if (k + 1 < ranges.size()) line.end = text.plain[p.units[ranges[k + 1].first].first];
    out.push_back(line);
  }
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const FontMetrics& metrics,
                             const TextLayoutOptions& options) {
  const std::vector<ParagraphText> paragraphs = SplitParagraphs(runs, options.emptySize);
  std::vector<ShapedParagraph> shaped;
  shaped.reserve(paragraphs.size());
  std::vector<LineRange> ranges;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    shaped.push_back(ShapeParagraph(paragraphs[i], runs, metrics, options.direction, options.rightToLeftFallback));
    const size_t before = ranges.size();
    BreakLines(shaped.back(), i, options.maxWidth, ranges);
    // A line is as tall as its largest run.
    for (size_t k = before; k < ranges.size(); ++k) {
      LineRange& r = ranges[k];
      if (r.u0 == r.u1) continue;
      r.size = 0;
      for (size_t u = r.u0; u < r.u1; ++u) r.size = std::max(r.size, SizeOf(runs[shaped.back().units[u].run]));
    }
  }

  const float spacing = std::isfinite(options.lineSpacing) ? options.lineSpacing : 1.0f;
  const auto heightOf = [&](const LineRange& r) { return std::max(metrics.LineHeight() * r.size * spacing, 0.0f); };
  if (options.ellipsis) {
    // Lines below the box's bottom go, and the last one kept says so.
    if (std::isfinite(options.maxWidth) && options.box.y > 0) {
      float total = 0;
      size_t keep = 0;
      while (keep < ranges.size() && (keep == 0 || total + heightOf(ranges[keep]) <= options.box.y + kFitTolerance))
        total += heightOf(ranges[keep++]);
      if (keep < ranges.size()) {
        ranges.resize(keep);
        ranges.back().truncate = true;
      }
    }
    const float limit = std::isfinite(options.maxWidth) ? options.maxWidth : options.box.x;
    if (limit > 0)
      for (LineRange& r : ranges)
        if (InkedWidth(shaped[r.paragraph], r.u0, r.u1) > limit + kFitTolerance) r.truncate = true;
  }

  TextLayout out;
  const float limit = std::isfinite(options.maxWidth) ? options.maxWidth : options.box.x;
  float top = 0;
  for (const LineRange& r : ranges) {
    const ShapedParagraph& p = shaped[r.paragraph];
    TextLine l = r.truncate && r.u1 > r.u0 ? TruncatedLine(p, r.u0, r.u1, std::max(limit, 0.0f), runs, metrics)
                                           : LayLine(p, r.u0, r.u1);
    l.first = r.first;
    l.end = r.end;
    l.top = top;
    l.baseline = top + metrics.Ascent() * r.size;
    l.height = heightOf(r);
    top += l.height;
    out.size.x = std::max(out.size.x, l.width);
    out.lines.push_back(std::move(l));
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
  for (const LaidCluster& c : line->clusters)
    if (c.first <= index && index < c.end)
      return {line->x + (c.rightToLeft ? c.x + c.advance : c.x), line->top, line->height};
  // After the last character: the line's end, which is its left for right-to-left text.
  float x = line->penEnd;
  if (line->rightToLeft) {
    x = 0;
    for (const LaidCluster& c : line->clusters) x = std::min(x, c.x);
  }
  return {line->x + x, line->top, line->height};
}

}  // namespace engine
