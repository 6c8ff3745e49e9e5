#pragma once
// The active scene, the persistent scene that survives scene changes, and scene loading (at the
// end of the frame, or over several frames with progress).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

class Engine;
class Scene;
class SceneNode;
class SceneBuilder;

/// Progress of an asynchronous scene load.
struct AsyncSceneLoad {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
};

class SceneManager {
 public:
  using Listener = std::function<void(const std::string& sceneName)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  Scene& active() const { return *active_; }
  /// Holds nodes that survive scene changes.
  Scene& persistent() const { return *persistent_; }
  /// Moves `node` (made a root) into the persistent scene.
  void DontDestroyOnLoad(SceneNode& node);

  /// Whether a scene asset of this name exists.
  bool HasScene(const std::string& name) const;
  /// Replaces the active scene at the end of this frame; false (and logged) when it does not exist.
  bool LoadScene(const std::string& name);
  /// Replaces the active scene now; for boot and tests. False when it cannot be read.
  bool LoadSceneNow(const std::string& name);
  /// Builds the scene over the next frames and switches when done.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
  bool loading() const { return pendingName_.has_value() || async_ != nullptr; }

  /// Called after a new scene became active.
  int AddSceneLoadedListener(Listener listener);
  void RemoveSceneLoadedListener(int id);

  /// Destroys every node of the active and persistent scenes (engine shutdown).
  void Shutdown();

  /// Frame loop hooks: advance an asynchronous load; apply a requested switch.
  void StepAsync();
  void ApplyPending();

 private:
  std::unique_ptr<Scene> Build(const std::string& name, const Json& doc);
  void Activate(std::unique_ptr<Scene> scene);

  struct AsyncState;
  Engine& engine_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::optional<std::string> pendingName_;
  std::unique_ptr<AsyncState> async_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
