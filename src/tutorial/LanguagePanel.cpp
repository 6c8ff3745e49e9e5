/*
 * Lets the player pick a language from rows built out of the localization service's list. Show
 * builds the rows once, applies the saved choice and fades the panel in; Choose switches and saves
 * at once; Hide saves the current language, fades out and then tells the tutorial. Row positions
 * equal language indexes, which both the click handlers and the highlight rely on.
 */
#include "src/tutorial/LanguagePanel.h"

#include "engine/app/Engine.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "src/core/PlayerDataPref.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

using Tern_Library::Common::TweenHelper;

namespace {
constexpr float kRowHeight = 64;
}

void LanguagePanel::BuildRows() {
  engine::SceneNode* parent = list.get();
  // Without a list node no rows are made; once they exist, later calls to Show reuse them.
  if (!parent || !rows_.empty()) return;
  const auto& languages = engine().RequireService<engine::Localization>().languages();
  engine::Ref<LanguagePanel> self(this);
  for (size_t i = 0; i < languages.size(); ++i) {
    engine::SceneNode* row = scene().CreateNode("Language_" + languages[i].code, parent);
    auto* rect = row->AddComponent<engine::RectTransform>();
    rect->sizeDelta = engine::Vec2(0, kRowHeight);
    auto* image = row->AddComponent<engine::Image>();
    image->colour = normalColour;
    auto* button = row->AddComponent<engine::Button>();
    const int index = static_cast<int>(i);
    button->onClick.AddListener(
        [self, index] {
          if (LanguagePanel* panel = self.get()) panel->Choose(index);
        },
        this);
    engine::SceneNode* text = scene().CreateNode("Text", row);
    text->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = text->AddComponent<engine::Label>();
    label->text = languages[i].name;
    label->fontSize = 32;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the text from catching the pointer, so clicks reach the button's image behind it.
    label->raycastTarget = false;
    rows_.emplace_back(image);
  }
}

void LanguagePanel::MarkSelected() {
  // The highlight follows the service's own index, not the clicked row, so a refused choice does
  // not light up.
  const int selected = engine().RequireService<engine::Localization>().selectedIndex();
  for (size_t i = 0; i < rows_.size(); ++i)
    if (engine::Image* row = rows_[i].get())
      row->colour = static_cast<int>(i) == selected ? selectedColour : normalColour;
}

void LanguagePanel::Show() {
  BuildRows();
  auto& texts = engine().RequireService<engine::Localization>();
  // The saved language, or the one chosen by the device's language at the first start.
  if (const int saved = PlayerDataPref::Language(); saved >= 0) texts.SelectLanguage(saved);
  MarkSelected();
  node().SetActive(true);
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    // A fade-out from Hide may still be running; it is stopped so that two fades do not drive the
    // same alpha.
    engine().tweens().KillTarget(group);
    group->interactable = true;
    group->blocksRaycasts = true;
    TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, 1, 0.2f, true);
  }
}

void LanguagePanel::Choose(int index) {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  auto& texts = engine().RequireService<engine::Localization>();
  // Choosing the language already in use is saved too, even if SelectLanguage returns false for
  // it. An index that is neither accepted nor current is not saved.
  if (texts.SelectLanguage(index) || texts.selectedIndex() == index) PlayerDataPref::SetLanguage(index);
  MarkSelected();
}

void LanguagePanel::Hide() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  auto& texts = engine().RequireService<engine::Localization>();
  // Confirming keeps the language on show, chosen or not.
  PlayerDataPref::SetLanguage(texts.selectedIndex());
  engine::Ref<LanguagePanel> self(this);
  // Runs after the fade, or at once without a canvas group. The tutorial is told even when the
  // panel is already gone, so it does not wait for it.
  const auto done = [self] {
    if (LanguagePanel* panel = self.get()) panel->node().SetActive(false);
    if (TutorialManager* tutorial = TutorialManager::instance()) tutorial->HideLanguagePanel();
  };
  engine::CanvasGroup* group = canvasGroup.get();
  if (!group) {
    done();
    return;
  }
  // Input is cut before the fade starts, so a click during those 0.2 seconds cannot choose a row
  // or confirm again.
  group->interactable = false;
  group->blocksRaycasts = false;
  engine().tweens().KillTarget(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, 0.2f, true).OnComplete(done);
}

bool LanguagePanel::shown() const {
  // Stays true while Hide fades out, because the node is switched off only at the end; an inactive
  // parent also makes it false.
  return node().activeInHierarchy();
}

}  // namespace Game::Scripts
