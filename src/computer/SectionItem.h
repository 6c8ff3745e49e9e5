#pragma once
// One row of the expansion list: the section's number and price, the buy button, and the cover
// that shows the store level it needs.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts {
class SectionSOData;
}

namespace Game::Scripts::MainUI {
class TextLocalizedChange;
}

namespace Game::Scripts::UIComputer {

class SectionItem : public engine::Component {
 public:
  using Callback = std::function<void(const SectionSOData*)>;

  /// One argument: the section's index.
  engine::Ref<MainUI::TextLocalizedChange> txtName;
  /// One argument: the level needed; its parent is the required-level cover.
  engine::Ref<MainUI::TextLocalizedChange> txtRequired;
  /// "${0}" of the price.
  engine::Ref<engine::Label> txtPrice;
  engine::Ref<engine::SceneNode> btnBuy;
  Callback buyCompleteCallback;
  const SectionSOData* data = nullptr;

  /// A row of `rowTemplate` for `section` under `parent`; null (logged) when the template has no
  /// row.
  static SectionItem* Create(engine::Component& owner, const std::string& rowTemplate, engine::SceneNode* parent,
                             const SectionSOData* section, Callback callback);
  /// The player owns `section`.
  static bool Owns(const SectionSOData* section);

  void Init(const SectionSOData* aData, Callback callback);
  void ReInit();
  /// Buys the section when the level and the money allow; says why not otherwise.
  void BtnBuyOnclick();

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("txtName", txtName);
    v("txtRequired", txtRequired);
    v("txtPrice", txtPrice);
    v("btnBuy", btnBuy);
  }
};

}  // namespace Game::Scripts::UIComputer
