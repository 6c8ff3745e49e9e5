#pragma once
// The engine: owns time, scenes, component life cycle, routines, tweens, preferences, assets,
// randomness and the engine services (physics, navigation, ...), and runs the frame loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/app/Device.h"
#include "engine/app/FramePhase.h"
#include "engine/app/Time.h"
#include "engine/core/Random.h"

namespace engine {

class Assets;
class ComponentRunner;
class PrefStore;
class RoutineRunner;
class SceneManager;
class TweenEngine;

/// Base of engine services created on demand (physics world, navigation, audio, ...).
class EngineService {
 public:
  virtual ~EngineService() = default;
};

struct EngineOptions {
  /// Root of the assets folder.
  std::filesystem::path assetsDir = GROCER_ASSET_DIR;
  /// Where prefs.sqlite3 lives; empty keeps preferences in memory only.
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  bool headless = true;
  /// Frame length Step() uses when none is given: the manual 60 Hz clock.
  double manualFrameSeconds = 1.0 / 60.0;
  /// Developer panels (the cheat panel) are offered: a development build or --cheats.
  bool developerTools = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (the most recently created one still alive).
  static Engine* Current();

  const EngineOptions& options() const { return options_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Device& device() { return device_; }
  ComponentRunner& components() { return *components_; }
  RoutineRunner& routines() { return *routines_; }
  TweenEngine& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  PrefStore& prefs() { return *prefs_; }
  Assets& assets() { return *assets_; }

  /// The service of type T, or null.
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  /// The service of type T, created with T(Engine&) when missing.
  template <class T>
  T& RequireService() {
    if (T* s = Service<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddService(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }

  /// Adds a system callback to a phase; lower order runs first. Returns an id for RemoveSystem.
  int AddSystem(FramePhase phase, int order, std::function<void()> run);
  void RemoveSystem(int id);

  /// Runs one frame of `realSeconds` (the manual clock's step when negative).
  void Step(double realSeconds = -1);
  /// Runs frames until `done` holds or `maxFrames` have run; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  /// Runs frames for `gameSeconds` of game time (at time scale 1).
  void StepSeconds(double seconds);

  /// Application sent to the background (true) or brought back (false).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  /// The application quits: components hear OnApplicationQuit, preferences are flushed.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

 private:
  void AddService(std::type_index type, std::unique_ptr<EngineService> service);
  void RunSystems(FramePhase phase);

  struct System {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> run;
  };

  EngineOptions options_;
  Time time_;
  Random random_;
  Device device_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<ComponentRunner> components_;
  std::unordered_map<std::type_index, EngineService*> services_;
  std::vector<std::unique_ptr<EngineService>> serviceOrder_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<System> systems_;
  std::vector<std::function<void()>> systemSnapshot_;
  bool runningSystems_ = false;
  int nextSystemId_ = 1;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
