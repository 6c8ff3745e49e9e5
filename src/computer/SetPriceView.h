#pragma once
// The price popup: sets the shelf price of the product of one display slot. Raising the price
// above the market price costs energy, one point per price tier crossed upwards; confirming
// applies the price to every slot of the product.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class InputField;
class Label;
class Slider;
}  // namespace engine

namespace Game::Scripts::GamePlay {
class DisplayPack;
class DisplayPriceControl;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::MainUI {
class TextLocalizedChange;
}

namespace Game::Scripts::UIComputer {

class SetPriceView : public engine::Component {
 public:
  /// The slider's lower end, as a share of the unit cost.
  static constexpr float kMinShareOfCost = 0.8f;
  /// Plus and minus change the price by this share.
  static constexpr float kStep = 0.1f;

  engine::Ref<engine::SceneNode> content;
  /// Shown only at the price tutorial step.
  engine::Ref<engine::SceneNode> objHand;
  engine::Ref<MainUI::TextLocalizedChange> textUnitCost;
  engine::Ref<MainUI::TextLocalizedChange> textMarketPrice;
  engine::Ref<MainUI::TextLocalizedChange> textProfit;
  engine::Ref<MainUI::TextLocalizedChange> textTagPrice;
  engine::Ref<engine::Label> textProductName;
  engine::Ref<engine::Label> textSubName;
  engine::Ref<engine::Label> txtEnergyCost;
  engine::Ref<engine::Image> productIcon;
  engine::Ref<engine::Slider> priceSlider;
  /// Typing a price; it is clamped to the slider's range.
  engine::Ref<engine::InputField> priceInput;
  engine::Ref<GamePlay::DisplayPack> targetDisplay;
  float currentTagPrice = 0;
  float tempTagPrice = 0;
  float marketPrice = 0;
  float minPrice = 0;
  float maxPrice = 0;
  float unitPrice = 0;
  float profit = 0;
  int energyCost = 0;
  bool firstInit = false;

  /// Opens for the slot of `displayPrice`; ignored while shown or without a product.
  void Init(GamePlay::DisplayPriceControl* displayPrice);
  void OnSliderValueChange(float value);
  void OnAddClick();
  void OnMinusClick();
  void OnOkClick();
  /// Closes without applying anything.
  void Hide();
  /// A typed price, clamped to the slider's range; text that is not a number changes nothing.
  void OnPriceInputEnd(const std::string& text);
  /// The energy confirming `tempTagPrice` costs.
  int UpdateEnergy() const;
  void UpdatePrice();
  /// The price tier of `price` against `market`: 0 below it, then one tier per 6 % above it up to
  /// 6 beyond 130 %; each upper bound belongs to the lower tier.
  static int CalculateCost(float price, float market);
  bool shown() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("content", content);
    v("objHand", objHand);
    v("textUnitCost", textUnitCost);
    v("textMarketPrice", textMarketPrice);
    v("textProfit", textProfit);
    v("textTagPrice", textTagPrice);
    v("textProductName", textProductName);
    v("textSubName", textSubName);
    v("txtEnergyCost", txtEnergyCost);
    v("productIcon", productIcon);
    v("priceSlider", priceSlider);
    v("priceInput", priceInput);
  }

 private:
  void StepTo(float price);
  void ShowEnergy();
  void ShowInput();
};

}  // namespace Game::Scripts::UIComputer
