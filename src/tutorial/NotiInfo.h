#pragma once
// The objective box of the HUD: a header and a description, each a localisation key, the
// description with up to one argument. The texts follow a change of language.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts {

class NotiInfo : public engine::Component {
 public:
  engine::Ref<engine::Label> textHeader;
  engine::Ref<engine::Label> textDescription;
  /// The box itself.
  engine::Ref<engine::SceneNode> main;

  std::string headerKey;
  std::string descriptionKey;
  std::string argument;

  /// Sets both keys and shows the box; `anim` only shows it again.
  void SetTextInfo(const std::string& title, const std::string& des, bool anim);
  void SetTextInfo(const std::string& title, const std::string& desKey, const std::string& arguments, bool anim);
  void Show();
  void Hide();
  bool shown() const;

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("textHeader", textHeader);
    v("textDescription", textDescription);
    v("main", main);
  }

 private:
  void Redraw();
  int subscription_ = 0;
};

}  // namespace Game::Scripts
