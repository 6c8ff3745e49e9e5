#pragma once
// The receiver that sees pointer, key and text input before the world does: the UI event
// system installs itself here.
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Pointer.h"

namespace engine {

class PointerConsumer {
 public:
  virtual ~PointerConsumer() = default;
  /// A pointer went down; returns true when the UI takes it, so the world never sees it.
  virtual bool OnPointerDown(const Pointer& pointer) = 0;
  /// A pointer the UI took moved.
  virtual void OnPointerMove(const Pointer& pointer) = 0;
  /// A pointer the UI took went up (or was canceled).
  virtual void OnPointerUp(const Pointer& pointer, bool canceled) = 0;
  /// The mouse moved with no button held.
  virtual void OnHover(Vec2 position) = 0;
  /// The mouse wheel turned over `position`.
  virtual void OnScroll(Vec2 position, Vec2 delta) = 0;
  /// A key went down or up, in order with the typed text.
  virtual void OnKey(Key key, bool down) = 0;
  /// Text was typed (UTF-8).
  virtual void OnText(std::string_view utf8) = 0;
};

}  // namespace engine
