#pragma once
// Which way the UI reads. Right to left (for Arabic) mirrors the layout horizontally: every
// rectangle's anchors, pivot and anchored position are mirrored in its parent, so HUD corners
// swap sides and layout groups fill from the right; labels swap left and right alignment, and
// text without a strong letter of its own (a price, a count) reads right to left. Sizes,
// vertical placement, images and the text itself are not mirrored. Off by default; the game
// switches it with the language.
#include <cstdint>

#include "engine/app/Engine.h"

namespace engine {

class UiDirection final : public EngineService {
 public:
  explicit UiDirection(Engine&) {}

  bool rightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool rightToLeft) {
    if (rightToLeft_ == rightToLeft) return;
    rightToLeft_ = rightToLeft;
    ++generation_;
  }
  /// Changes with every switch, so cached layouts know to go stale.
  uint64_t generation() const { return generation_; }

  /// Whether the UI of `engine` reads right to left (false when nobody has said).
  static bool IsRightToLeft(const Engine& engine) {
    const auto* d = engine.Service<UiDirection>();
    return d && d->rightToLeft();
  }

 private:
  bool rightToLeft_ = false;
  uint64_t generation_ = 1;
};

}  // namespace engine
