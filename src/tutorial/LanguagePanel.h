#pragma once
// The language chooser of the tutorial's first step: one button per language the localisation
// has, the saved one marked, and a confirm button. Choosing a language switches the texts at once
// and saves it; closing the panel tells the tutorial.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace Game::Scripts {

class LanguagePanel : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  /// Where the language buttons go (a vertical layout).
  engine::Ref<engine::SceneNode> list;
  engine::Colour selectedColour{0.2f, 0.55f, 0.3f, 1};
  engine::Colour normalColour{0.25f, 0.28f, 0.35f, 1};

  void Show();
  void Hide();
  /// Switches to the language at `index` and saves it.
  void Choose(int index);
  bool shown() const;

  template <class V>
  void VisitFields(V& v) {
    v("canvasGroup", canvasGroup);
    v("list", list);
    v("selectedColour", selectedColour);
    v("normalColour", normalColour);
  }

 private:
  void BuildRows();
  void MarkSelected();
  std::vector<engine::Ref<engine::Image>> rows_;
};

}  // namespace Game::Scripts
