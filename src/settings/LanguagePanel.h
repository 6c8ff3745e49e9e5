#pragma once
// The language chooser, opened from the settings and by the tutorial's first step. It grows in
// with the saved language switched on; each toggle switched on changes the language at once.
// Whoever opened it hears the choice when it closes.
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/settings/LanguageToggle.h"

namespace engine {
class CanvasGroup;
}

namespace Game::Scripts::Settings {

class LanguagePanel : public engine::Component {
 public:
  std::vector<engine::Ref<LanguageToggle>> toggle;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  /// The scale it grows from and shrinks to.
  float maxScale = 1.2f;
  /// Told, with the language then chosen, each time the panel has closed.
  engine::ListenerList<LocalizedManager::Language> hidden;

  template <class V>
  void VisitFields(V& v) {
    v("toggle", toggle);
    v("canvasGroup", canvasGroup);
    v("maxScale", maxScale);
  }

  static void RegisterMethods();

  void Awake() override;
  void Show();
  void Hide();
  bool isShown() const;

 private:
  engine::CanvasGroup* Group();
  bool hiding_ = false;
};

}  // namespace Game::Scripts::Settings
