/*
 * Keeps the saved language number, the engine's selected language and the UI's reading direction
 * in step. Init fills in a first choice if none is saved, then applies it; later changes go
 * through ChangeLocal, which waits until the tables are ready. The subscription lets the direction
 * follow selections made elsewhere too.
 */
#include "src/settings/LocalizedManager.h"

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiDirection.h"
#include "src/core/PlayerDataPref.h"

namespace Game::Scripts::Settings {

LocalizedManager& LocalizedManager::Start(engine::Engine& e) {
  // A second call returns the existing manager, so only the first creates a node.
  if (!IsNull()) return *Instance();
  engine::SceneNode* node = e.scenes().active().CreateNode("LocalizedManager");
  e.scenes().DontDestroyOnLoad(*node);
  return *node->AddComponent<LocalizedManager>();
}

LocalizedManager::Language LocalizedManager::DefaultFor(std::string_view systemLanguage) {
  // Filipino is offered in the list but never picked for the player.
  if (systemLanguage == "Arabic") return Language::Iraq;
  if (systemLanguage == "German") return Language::Germany;
  if (systemLanguage == "Vietnamese") return Language::VietNam;
  if (systemLanguage == "Hindi") return Language::India;
  return Language::English;
}

LocalizedManager::Language LocalizedManager::Saved() {
  return static_cast<Language>(PlayerDataPref::Language());
}

void LocalizedManager::Init() {
  engine::Ref<LocalizedManager> self(this);
  subscription_ = engine().RequireService<engine::Localization>().Subscribe([self] {
    if (LocalizedManager* manager = self.get()) manager->FollowDirection();
  });
  // Must come before the read below, so that NONE (-1) has been replaced by a device-based choice.
  SetDefaultLanguage();
  const int saved = PlayerDataPref::Language();
  const auto& languages = engine().RequireService<engine::Localization>().languages();
  // A saved number outside the list leaves the engine's selection as it is.
  if (saved >= 0 && saved < static_cast<int>(languages.size())) Apply(saved);
}

void LocalizedManager::OnDestroy() {
  if (subscription_) engine().RequireService<engine::Localization>().Unsubscribe(subscription_);
}

void LocalizedManager::FollowDirection() {
  const auto& locale = engine().RequireService<engine::Localization>();
  engine().RequireService<engine::UiDirection>().SetRightToLeft(locale.selected().rightToLeft);
}

void LocalizedManager::SetDefaultLanguage() {
  if (Saved() != Language::NONE) return;
  PlayerDataPref::SetLanguage(static_cast<int>(DefaultFor(engine().device().systemLanguage)));
}

void LocalizedManager::ChangeLocal(Language language) {
  if (active) return;
  const int index = static_cast<int>(language);
  auto& locale = engine().RequireService<engine::Localization>();
  // Checked before active is set, so a refused number such as NONE (-1) doesn't block later
  // changes.
  if (index < 0 || index >= static_cast<int>(locale.languages().size())) {
    engine::LogError("no language number {}", index);
    return;
  }
  active = true;
  engine::Ref<LocalizedManager> self(this);
  locale.WhenReady([self, index] {
    LocalizedManager* manager = self.get();
    if (!manager) return;
    manager->Apply(index);
    // Saved only after it has been applied; active is cleared last, which lets the next change in.
    PlayerDataPref::SetLanguage(index);
    manager->active = false;
  });
}

void LocalizedManager::Apply(int index) {
  engine().RequireService<engine::Localization>().SelectLanguage(index);
  FollowDirection();
}

}  // namespace Game::Scripts::Settings
