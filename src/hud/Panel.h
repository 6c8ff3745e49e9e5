#pragma once
// Base of the HUD popups that wait in the HUD's queue and are shown one after another.
#include "engine/scene/Component.h"

namespace Game::Scripts::MainUI {

class Panel : public engine::Component {
 public:
  /// Shows the panel, or, when it has nothing to show, asks the HUD for the next waiting panel.
  /// A shown panel asks for the next one when it closes.
  virtual void Show() = 0;
};

}  // namespace Game::Scripts::MainUI
