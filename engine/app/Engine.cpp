#include "engine/app/Engine.h"

#include <algorithm>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefBackend.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {
// Engines alive, newest last. Kept as a list, not a chain of "previous" pointers: engines may end
// in any order, and the current one must never be one that has ended.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> live;
  return live;
}
}  // namespace

Engine* Engine::Current() {
  return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  LiveEngines().push_back(this);
  device_.appVersion = GROCER_VERSION;
  time_.SetFixedDeltaTime(0.02f);
  if (options_.dataDir.empty())
    prefs_ = std::make_unique<PrefStore>(std::make_unique<MemoryPrefBackend>());
  else
    prefs_ = std::make_unique<PrefStore>(std::make_unique<SqlitePrefBackend>(options_.dataDir / "prefs.sqlite3"));
  assets_ = std::make_unique<Assets>(options_.assetsDir);
  Layers::Reset();
  // Layer names are project settings, shared by every scene.
  if (assets_->ReadText("settings/layers.json"))
    if (const Json* layers = assets_->LoadJson("settings/layers.json")) Layers::Load(*layers);
  RegisterEngineComponents();
  routines_ = std::make_unique<RoutineRunner>(time_);
  tweens_ = std::make_unique<TweenEngine>(time_);
  components_ = std::make_unique<ComponentRunner>(*routines_);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Scenes first: their components still call services and runners while they go.
  scenes_->Shutdown();
  components_->FlushDestroyed();
  scenes_.reset();
  components_->FlushDestroyed();
  tweens_->KillAll();
  routines_->StopEverything();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  services_.clear();
  prefs_->Flush();
  std::erase(LiveEngines(), this);
}

void Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service) {
  services_[type] = service.get();
  serviceOrder_.push_back(std::move(service));
}

int Engine::AddSystem(FramePhase phase, int order, std::function<void()> run) {
  System s{nextSystemId_++, phase, order, std::move(run)};
  auto it = std::upper_bound(systems_.begin(), systems_.end(), s, [](const System& a, const System& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  systems_.insert(it, std::move(s));
  return nextSystemId_ - 1;
}

void Engine::RemoveSystem(int id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::RunSystems(FramePhase phase) {
  // Systems may add or remove systems; run a snapshot of this phase. The outermost call keeps
  // its buffer from frame to frame; one nested in a system's run takes a buffer of its own.
  std::vector<std::function<void()>> nested;
  std::vector<std::function<void()>>& run = runningSystems_ ? nested : systemSnapshot_;
  const bool outermost = !runningSystems_;
  runningSystems_ = true;
  run.clear();
  for (const auto& s : systems_)
    if (s.phase == phase) run.push_back(s.run);
  for (auto& fn : run) fn();
  run.clear();
  if (outermost) runningSystems_ = false;
}

void Engine::Step(double realSeconds) {
  if (realSeconds < 0) realSeconds = options_.manualFrameSeconds;
  const int fixedSteps = time_.BeginFrame(realSeconds);
  RunSystems(FramePhase::Input);
  for (int i = 0; i < fixedSteps; ++i) {
    time_.SetInFixedStep(true);
    components_->RunFixedUpdate();
    RunSystems(FramePhase::FixedStep);
    time_.SetInFixedStep(false);
  }
  components_->RunStart();
  components_->RunUpdate();
  routines_->RunFramePass();
  tweens_->Update();
  scenes_->StepAsync();
  RunSystems(FramePhase::AfterUpdate);
  components_->RunLateUpdate();
  RunSystems(FramePhase::AfterLateUpdate);
  RunSystems(FramePhase::Render);
  routines_->RunEndOfFramePass();
  components_->FlushDestroyed();
  scenes_->ApplyPending();
}

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

void Engine::StepSeconds(double seconds) {
  const double end = time_.time() + seconds;
  // Bounded: a time scale of 0 would never reach the end.
  for (int guard = 0; time_.time() + 1e-9 < end && guard < 10'000'000; ++guard) Step();
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  std::vector<SceneNode*> roots = scenes_->persistent().roots();
  for (SceneNode* r : scenes_->active().roots()) roots.push_back(r);
  components_->BroadcastPause(paused, roots);
  if (paused) prefs_->Flush();
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  std::vector<SceneNode*> roots = scenes_->persistent().roots();
  for (SceneNode* r : scenes_->active().roots()) roots.push_back(r);
  components_->BroadcastQuit(roots);
  prefs_->Flush();
}

}  // namespace engine
