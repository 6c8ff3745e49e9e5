#pragma once
// The real gameplay scene driven through its HUD: taps on widgets by path, typing into text
// fields, the HUD's parts and the last message shown.
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/UIController.h"
#include "src/tern_library/ads/AdsManager.h"
#include "tests/support/GameplayScene.h"

namespace grocer::testing {

class HudTest : public GameplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadGameplay(*engine));
    Step();
    Tern_Library::NET::AdsManager::ClearRequests();
    Tern_Library::NET::AdsManager::IAP_RemoveAds = false;
  }
  Game::Scripts::MainUI::UIController& hud() { return *Game::Scripts::MainUI::UIController::Instance(); }
  engine::UiEventSystem& ui() { return engine->RequireService<engine::UiEventSystem>(); }
  Game::Scripts::UserData& user() { return Game::Scripts::PlayerDataPref::userData(); }
  /// Taps the widget at `path` below the HUD ("DefaultButtons/BtnPickUp"); true when it took it.
  bool Tap(const std::string& path) { return ui().Press("HUD/" + path); }
  /// Taps the text field at `path`, deletes what it holds, types `text` and presses Enter.
  void Type(const std::string& path, const std::string& text) {
    ASSERT_TRUE(Tap(path)) << path;
    auto& input = engine->RequireService<engine::Input>();
    input.InjectKey(engine::Key::End, true);
    input.InjectKey(engine::Key::End, false);
    const auto* field = Node(path)->GetComponent<engine::InputField>();
    for (size_t i = 0; field && i < field->text().size(); ++i) {
      input.InjectKey(engine::Key::Backspace, true);
      input.InjectKey(engine::Key::Backspace, false);
    }
    input.InjectText(text);
    input.InjectKey(engine::Key::Enter, true);
    input.InjectKey(engine::Key::Enter, false);
    input.ProcessPending();
  }
  engine::SceneNode* Node(const std::string& path) { return scene().Find("HUD/" + path); }
  bool Visible(const std::string& path) {
    engine::SceneNode* n = Node(path);
    return n && n->activeInHierarchy();
  }
  std::string LastMessage() {
    const auto& m = hud().recentMessages;
    return m.empty() ? "" : m.back().key;
  }
};

}  // namespace grocer::testing
