#pragma once
// One row of the licence list: the licence's number, icon and price, the buy button, and the
// cover that shows the store level it needs.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Game::Scripts {
class LicenseSOData;
}

namespace Game::Scripts::MainUI {
class TextLocalizedChange;
}

namespace Game::Scripts::UIComputer {

class LicenseItem : public engine::Component {
 public:
  using Callback = std::function<void(const LicenseSOData*)>;

  /// One argument: the licence's index.
  engine::Ref<MainUI::TextLocalizedChange> txtName;
  /// One argument: the level needed; its parent is the required-level cover.
  engine::Ref<MainUI::TextLocalizedChange> txtRequired;
  /// "${0}" of the price.
  engine::Ref<engine::Label> txtPrice;
  engine::Ref<engine::SceneNode> btnBuy;
  engine::Ref<engine::SceneNode> btnRequired;
  engine::Ref<engine::Image> icon;
  Callback buyCompleteCallback;
  const LicenseSOData* data = nullptr;
  /// The player owned the licence at the last refresh.
  bool owned = false;

  /// A row of `rowTemplate` for `license` under `parent`; null (logged) when the template has no
  /// row.
  static LicenseItem* Create(engine::Component& owner, const std::string& rowTemplate, engine::SceneNode* parent,
                             const LicenseSOData* license, Callback callback);

  /// The player owns `license`.
  static bool Owns(const LicenseSOData* license);
  void Init(const LicenseSOData* aData, Callback callback);
  void ReInit();
  /// Buys the licence when the level and the money allow; says why not otherwise.
  void BtnBuyOnclick();

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("txtName", txtName);
    v("txtRequired", txtRequired);
    v("txtPrice", txtPrice);
    v("btnBuy", btnBuy);
    v("btnRequired", btnRequired);
    v("icon", icon);
  }
};

}  // namespace Game::Scripts::UIComputer
