#pragma once
// Base of a service row of the management tab: a service bought with energy from a store level
// on, with the cover that shows the level it needs.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::MainUI {
class TextLocalizedChange;
}

namespace Game::Scripts::UIComputer {

class ServiceItem : public engine::Component {
 public:
  /// Energy the service costs.
  int price = 0;
  /// Store level from which it can be bought.
  int levelUnlock = 1;
  engine::Ref<engine::SceneNode> btnBuy;
  /// The cover shown while the level is too low.
  engine::Ref<engine::SceneNode> btnRequired;
  /// One argument: levelUnlock.
  engine::Ref<MainUI::TextLocalizedChange> requiredText;

  /// Refreshes the row for the player's level.
  virtual void ReInit();
  virtual void Buy() {}
  bool Unlocked() const;

 protected:
  /// Whether the service may be bought now; says why not when the level is too low.
  bool CanBuy() const;

  template <class V>
  void VisitServiceFields(V& v) {
    v("price", price);
    v("levelUnlock", levelUnlock);
    v("btnBuy", btnBuy);
    v("btnRequired", btnRequired);
    v("requiredText", requiredText);
  }
};

}  // namespace Game::Scripts::UIComputer
