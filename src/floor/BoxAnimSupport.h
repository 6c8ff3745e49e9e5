#pragma once
// Sits on a box's animated lid: the lid clips' events show the units when the lid has opened and
// hide them as it closes.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Game::Scripts::GamePlay {

class CardBox;

class BoxAnimSupport : public engine::Component {
 public:
  engine::Ref<CardBox> main;

  void Open();
  void Close();

  bool OnAnimationEvent(std::string_view name) override;

  template <class V>
  void VisitFields(V& v) {
    v("main", main);
  }
};

}  // namespace Game::Scripts::GamePlay
