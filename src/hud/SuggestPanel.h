#pragma once
// The out-of-resources suggestion: offered when money or energy runs short, with a reward video
// and the way to the shop.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::MainUI {

class SuggestPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneNode> moneyContent;
  engine::Ref<engine::SceneNode> energyContent;
  /// "cash" or "energy": which shop visit the panel leads to.
  std::string location;

  /// `position` names the caller ("shop", "buy_license", ...) in the purchase position.
  void ShowCash(const std::string& position);
  void ShowEnergy(const std::string& position);
  /// A reward video for `number` dollars.
  void CashReward(int number);
  /// A reward video for `number` energy.
  void EnergyReward(int number);
  /// The computer's shop tab, keeping the purchase position.
  void GoToShop();
  /// Closes and forgets the purchase position.
  void Close();
  void HideAll();
  bool shown() const;

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("moneyContent", moneyContent);
    v("energyContent", energyContent);
  }

 private:
  void ShowVariant(engine::SceneNode* shown, engine::SceneNode* other);
};

}  // namespace Game::Scripts::MainUI
