#pragma once
// Glyph measures of a font family per unit of font size, so one table serves every size: what
// text layout needs to place characters and lines. The UI renderer provides the loaded font's;
// without a font (headless) an estimate of a plain sans-serif stands in.
namespace engine {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  /// How far the pen moves after `c`, per unit of font size.
  virtual float Advance(char32_t c, bool bold) const = 0;
  /// From the top of a line to its baseline, per unit of font size.
  virtual float Ascent() const = 0;
  /// The height of a line, per unit of font size.
  virtual float LineHeight() const = 0;
};

/// Proportions of a typical sans-serif (Noto Sans): wide and narrow letters, digits, spaces.
class EstimatedFontMetrics final : public FontMetrics {
 public:
  float Advance(char32_t c, bool bold) const override;
  float Ascent() const override { return 1.07f; }
  float LineHeight() const override { return 1.36f; }
  /// The shared instance.
  static const EstimatedFontMetrics& Instance();
};

}  // namespace engine
