#pragma once
// A message line of the HUD: a floating message that removes itself after a while, or the one
// main hint line, which stays until hidden.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::MainUI {

class TextLocalizedChange;

class GameMessage : public engine::Component {
 public:
  /// Real seconds a floating message stays on screen.
  static constexpr float kLifetime = 5;

  engine::Ref<TextLocalizedChange> tmp;
  /// The main hint line: reused, never removes itself.
  bool isMain = false;
  /// Kept in the layout, not used.
  int itemCount = 0;

  /// Shows `key` tinted `aColor`; a floating message goes kLifetime seconds later.
  void InitMessage(const std::string& key, const engine::Colour& aColor);
  /// "_boxItems" with the count of products in the carried box.
  void UpdateItemInBox(int count);
  void LoadTextItemInBox(int countItem);
  /// The key shown, or empty.
  const std::string& key() const;

  template <class V>
  void VisitFields(V& v) {
    v("tmp", tmp);
    v("isMain", isMain);
  }
};

}  // namespace Game::Scripts::MainUI
