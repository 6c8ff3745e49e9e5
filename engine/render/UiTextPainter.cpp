/*
 * Turns laid-out glyphs into textured quads in an ImGui draw list. Draw walks the layout twice,
 * once for glyphs that carry a font face and use the atlas, once for the rest with the built-in
 * font. Each quad is built in layout units around a pen on the baseline, slanted there, and only
 * then mapped to screen pixels, where snapping and bold offsets apply.
 */
#include "engine/render/UiTextPainter.h"

#include <imgui.h>

#include <cmath>

#include "engine/render/UiFonts.h"

namespace engine {

namespace {

// The slant of italic runs: x moves this much per unit of height above the baseline.
constexpr float kItalicSlant = 0.2f;

ImVec2 Im(Vec2 v) {
  return {v.x, v.y};
}

}  // namespace

void UiTextPainter::Draw(ImDrawList& list, const TextLayout& layout, const std::vector<TextRun>& runs,
                         std::span<const unsigned> colours, const Placement& at) {
  const auto map = [&at](float x, float y) { return at.origin + at.ex * x + at.ey * y; };
  // The root of the map's determinant is its average scale: ex = (2, 0) and ey = (0, 2) give
  // sqrt(4) = 2. The absolute value keeps it positive for mirrored maps.
  const float unit = std::sqrt(std::abs(at.ex.x * at.ey.y - at.ex.y * at.ey.x));  // pixels per layout unit
  // Written as a negated test so NaN is rejected too. A collapsed map must stop here, because ex
  // is normalised and unit is a divisor below.
  if (!(unit > 0) || !std::isfinite(unit)) return;
  const bool aligned =
      std::abs(at.ex.y) < 1e-4f * unit && std::abs(at.ey.x) < 1e-4f * unit && at.ex.x > 0 && at.ey.y > 0;
  const Vec2 boldDirection = glm::normalize(at.ex);
  const ImFont* fallback = fonts_.fallbackFont();

  // Atlas glyphs in one pass and the built-in font's in another, each under its texture.
  for (const bool atlasPass : {true, false}) {
    bool pushed = false;
    for (const TextLine& line : layout.lines) {
      for (const LaidGlyph& g : line.glyphs) {
        // A glyph's run has to index both arrays; one out of range in either is skipped rather
        // than read.
        if ((g.face != nullptr) != atlasPass || g.run >= runs.size() || g.run >= colours.size()) continue;
        const TextRun& run = runs[g.run];
        const ImU32 col = colours[g.run];
        if ((col & IM_COL32_A_MASK) == 0 || !(run.size > 0)) continue;
        const float pixelsPerEm = run.size * unit;
        Vec2 quadMin, quadMax, uv0, uv1;
        if (atlasPass) {
          if (g.glyph == 0 && g.c != U' ' && g.c != U'\t') ++missingGlyphs;
          const UiFonts::Glyph* glyph = fonts_.Get(*g.face, g.glyph, pixelsPerEm);
          if (!glyph || !glyph->visible) continue;
          const float q = UiFonts::StepScale(pixelsPerEm) / unit;  // layout units per atlas pixel
          quadMin = glyph->min * q;
          quadMax = glyph->max * q;
          uv0 = glyph->uv0;
          uv1 = glyph->uv1;
        } else {
          if (!fallback || g.c <= U' ' || g.c == 0xA0) continue;
          // ImWchar may be only 16 bits wide, so characters above 0xFFFF become U+FFFD instead of
          // being truncated to an unrelated one.
          const ImWchar w = g.c <= 0xFFFF ? static_cast<ImWchar>(g.c) : static_cast<ImWchar>(0xFFFD);
          const ImFontGlyph* glyph = fallback->FindGlyph(w);
          if (!glyph || !glyph->Visible) continue;
          const float q = run.size / fallback->FontSize;
          // Subtracting the ascent measures y from the baseline: with an ascent of 10, a glyph top
          // at 2 becomes -8, which is above it.
          quadMin = Vec2(glyph->X0, glyph->Y0 - fallback->Ascent) * q;
          quadMax = Vec2(glyph->X1, glyph->Y1 - fallback->Ascent) * q;
          uv0 = Vec2(glyph->U0, glyph->V0);
          uv1 = Vec2(glyph->U1, glyph->V1);
        }
        // Pushed at the first glyph really drawn, so an empty pass adds no texture change; the pop
        // after the lines depends on the same flag.
        if (!pushed) {
          list.PushTextureID(atlasPass ? reinterpret_cast<ImTextureID>(fonts_.atlasTexture())
                                       : fallback->ContainerAtlas->TexID);
          pushed = true;
        }
        const Vec2 pen(line.x + g.x + g.offset.x, line.baseline + g.offset.y);
        const float x0 = pen.x + quadMin.x, x1 = pen.x + quadMax.x;
        const float y0 = pen.y + quadMin.y, y1 = pen.y + quadMax.y;
        // Each edge moves by its own height: a top 10 above the baseline goes 2 right, a bottom 2
        // below it goes 0.4 left.
        const float slant0 = run.italic ? (line.baseline - y0) * kItalicSlant : 0;
        const float slant1 = run.italic ? (line.baseline - y1) * kItalicSlant : 0;
        Vec2 a = map(x0 + slant0, y0), b = map(x1 + slant0, y0), c = map(x1 + slant1, y1), d = map(x0 + slant1, y1);
        if (aligned) {
          // Whole pixels keep small text crisp.
          const Vec2 o = map(pen.x, pen.y);
          // The pen is rounded, not the corners, so a pen at 10.3 moves the whole quad by -0.3 and
          // its size and slant stay intact.
          const Vec2 shift = glm::round(o) - o;
          a += shift;
          b += shift;
          c += shift;
          d += shift;
        }
        const bool fakeBold = g.fakeBold || (!atlasPass && run.bold);
        // Bold draws the quad a second time, offset along the text direction in screen pixels: 56
        // pixels per em gives 2, and small text still gets 1.
        const Vec2 boldShift = boldDirection * std::max(1.0f, std::round(pixelsPerEm / 28));
        for (int p = 0; p < (fakeBold ? 2 : 1); ++p) {
          const Vec2 s = p ? boldShift : Vec2(0);
          list.PrimReserve(6, 4);
          list.PrimQuadUV(Im(a + s), Im(b + s), Im(c + s), Im(d + s), Im(uv0), ImVec2(uv1.x, uv0.y), Im(uv1),
                          ImVec2(uv0.x, uv1.y), col);
        }
      }
    }
    if (pushed) list.PopTextureID();
  }
}

}  // namespace engine
