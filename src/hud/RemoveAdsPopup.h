#pragma once
// The remove-ads offer, a queued HUD panel: shown once a day has passed and while ads are still
// on, it passes the queue on when it closes or has nothing to show. Its buy button starts the
// purchase of the remove-ads product at the store's price.
#include <string>

#include "engine/scene/Object.h"
#include "src/hud/Panel.h"

namespace engine {
class Label;
}

namespace Game::Scripts::MainUI {

class RemoveAdsPopup : public Panel {
 public:
  /// The panel that pops up; the popup is the component's own node.
  engine::Ref<engine::SceneNode> main;
  engine::Ref<engine::Label> priceTxt;
  /// The remove-ads product (its store id).
  std::string productId;
  /// Purchase position reported with the purchase.
  static constexpr const char* kPosition = "popup";

  void Start() override;
  void Show() override;
  void BuyProduct();
  void Hide();
  bool isShown() const;

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("main", main);
    v("priceTxt", priceTxt);
    v("productId", productId);
  }
};

}  // namespace Game::Scripts::MainUI
