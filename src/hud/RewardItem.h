#pragma once
// One row of a level-up unlock block: an icon and a plain text.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Game::Scripts::MainUI {

class RewardItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Label> txtName;

  /// Icon sprite and text.
  void Init(const std::string& sp, const std::string& iName);
  /// Text only; the icon stays as it is.
  void Init(const std::string& iName);

  template <class V>
  void VisitFields(V& v) {
    v("icon", icon);
    v("txtName", txtName);
  }
};

}  // namespace Game::Scripts::MainUI
