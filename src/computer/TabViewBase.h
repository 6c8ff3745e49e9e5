#pragma once
// Base of the computer's list pages: the rows are built on the first showing and refreshed on
// every later one.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class ScrollRect;
}

namespace Game::Scripts::UIComputer {

class TabViewBase : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  /// The rows have been built.
  bool isInit = false;

  /// Builds the page the first time, refreshes it afterwards.
  void Init();
  virtual void InstantiateAndInitializeItems() = 0;
  virtual void ReInitializeItems() = 0;

  void OnEnable() override;

 protected:
  template <class V>
  void VisitTabFields(V& v) {
    v("scrollRect", scrollRect);
  }
};

}  // namespace Game::Scripts::UIComputer
