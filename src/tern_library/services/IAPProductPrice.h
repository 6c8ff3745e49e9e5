#pragma once
// Price labels for a shop card: the Label on the same node shows "-" until the store is
// connected, then the product's decimal price and currency symbol ("0.99 $"). IAPProductPrice
// keeps the label's rich text; IAPProductPriceLegacy shows it as plain text.
#include <string>

#include "engine/scene/Component.h"
#include "src/tern_library/services/IAPProductStats.h"

namespace engine {
class Label;
}

namespace Tern_Library::IAP {

class IAPProductPrice : public engine::Component {
 public:
  /// The store product id.
  std::string productId;

  template <class V>
  void VisitFields(V& v) {
    v("productId", productId);
  }

  void Awake() override;
  void Start() override;
  /// Shows the price of `stats` from now on, once the store is connected.
  void SetIAPProductStats(const IAPProductStats& stats);

  /// What the price reads for `productId` now: "0.99 $", or "-" before the store is connected.
  static std::string PriceText(const std::string& productId);

 protected:
  virtual bool richText() const { return true; }

 private:
  void AskForPrice();
  void Show(const std::string& text);

  bool started_ = false;
};

class IAPProductPriceLegacy final : public IAPProductPrice {
 protected:
  bool richText() const override { return false; }
};

}  // namespace Tern_Library::IAP
