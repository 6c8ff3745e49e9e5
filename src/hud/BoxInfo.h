#pragma once
// The box information panel: what the box the player looks at holds, how many and its size.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace Game::Scripts {
class ProductSOData;
namespace GamePlay {
class CardBox;
}
}  // namespace Game::Scripts

namespace Game::Scripts::MainUI {

class TextLocalizedChange;

class BoxInfo : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> cvg;
  engine::Ref<TextLocalizedChange> infoName;
  engine::Ref<TextLocalizedChange> count;
  engine::Ref<TextLocalizedChange> boxType;
  engine::Ref<engine::Image> icon;
  bool isShow = false;
  /// The product shown; null while hidden or for an empty box.
  const ProductSOData* currentData = nullptr;

  /// Ignored while shown, so looking at the next box needs a Hide first.
  void Show(const GamePlay::CardBox* box);
  /// Marks the panel shown without showing anything (an empty box is looked at).
  void ShowBoxEmpty();
  void Hide();

  template <class V>
  void VisitFields(V& v) {
    v("cvg", cvg);
    v("infoName", infoName);
    v("count", count);
    v("boxType", boxType);
    v("icon", icon);
  }
};

}  // namespace Game::Scripts::MainUI
