/*
 * Switches the built-in player on through an engine service that checks every frame for a running
 * GameManager and adds an AutoPlayer to its scene. The presence of that service is also what
 * AutoPlayEnabled tests. The statistics live in a service of their own, which the report reads at
 * the end.
 */
#include "src/autoplay/AutoPlaySetup.h"

#include <cmath>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/json/Json.h"
#include "engine/scene/Scene.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/coordinator/GameManager.h"

namespace Game::Scripts::AutoPlay {

namespace {

// Puts a player into each gameplay scene once it runs, after the frame's own work.
class AutoPlayService final : public engine::EngineService {
 public:
  explicit AutoPlayService(engine::Engine& e) : engine_(e) {
    system_ = e.AddSystem(engine::FramePhase::AfterLateUpdate, 1000, [this] { Attach(); });
  }
  // The frame system calls back into this object, so it must be removed before the object goes.
  ~AutoPlayService() override { engine_.RemoveSystem(system_); }

 private:
  void Attach() {
    GameManager* gm = GameManager::instance;
    // Nothing happens while a player is alive; once its scene is gone the reference reads null and
    // the next GameManager gets a new one.
    if (!gm || player_) return;
    engine::SceneNode* n = gm->scene().CreateNode("AutoPlayer");
    player_ = n->AddComponent<AutoPlayer>();
  }

  engine::Engine& engine_;
  int system_ = 0;
  engine::Ref<AutoPlayer> player_;
};

}  // namespace

void EnableAutoPlay(engine::Engine& engine) {
  // Created up front, so the report has its "autoplay" object even when the player never acted.
  AutoPlayStats::Of(engine);
  engine.RequireService<AutoPlayService>();
}

bool AutoPlayEnabled(engine::Engine& engine) {
  return engine.Service<AutoPlayService>() != nullptr;
}

void FillAutoPlayReport(engine::Engine& engine, engine::Json& report) {
  const AutoPlayStats* stats = engine.Service<AutoPlayStats>();
  if (!stats) return;
  engine::Json out = engine::Json::MakeObject();
  engine::Json actions = engine::Json::MakeObject();
  for (const auto& [kind, n] : stats->actions) actions.Set(kind, n);
  out.Set("actions", std::move(actions));
  out.Set("salesByCard", stats->salesByCard);
  out.Set("salesByCash", stats->salesByCash);
  out.Set("orders", stats->orders);
  engine::Json seconds = engine::Json::MakeObject();
  // Rounds to milliseconds: 12.34567 becomes 12.346.
  for (const auto& [activity, s] : stats->gameSecondsByActivity) seconds.Set(activity, std::round(s * 1000) / 1000);
  out.Set("gameSecondsByActivity", std::move(seconds));
  report.Set("autoplay", std::move(out));
}

}  // namespace Game::Scripts::AutoPlay
