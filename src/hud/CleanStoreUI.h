#pragma once
// The clean-store gauge: how cluttered the store is (empty boxes and litter) and the energy that
// clears it all.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace Game::Scripts::GamePlay {
class BoxLoader;
class MyStore;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::MainUI {

class CleanStoreUI : public engine::Component {
 public:
  engine::Ref<GamePlay::BoxLoader> boxLoader;
  engine::Ref<GamePlay::MyStore> store;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Label> textPrice;
  /// Clutter that empties the gauge.
  float maxItem = 10;
  engine::Ref<engine::Button> clearButton;
  int energyCost = 0;

  /// Recounts the clutter and redraws the gauge, the price and the button.
  void UpdateUI();
  /// Takes the energy and clears the store; nothing without enough energy.
  void CleanStore();
  /// Empty boxes in the world plus litter in the store.
  int ClutterCount() const;

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("boxLoader", boxLoader);
    v("store", store);
    v("fill", fill);
    v("textPrice", textPrice);
    v("maxItem", maxItem);
    v("clearButton", clearButton);
  }

 private:
  void ShowPrice();
  void SetFill(float value);
  int shownCount_ = -1;
};

}  // namespace Game::Scripts::MainUI
