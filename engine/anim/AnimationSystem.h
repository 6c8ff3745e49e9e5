#pragma once
// The engine service behind animators and animation players: loads their assets once, steps
// them every frame on the game clock, and delivers clip events to the animated node.
//
// Animators run in FramePhase::AfterUpdate, after components' Update, routines and tweens set
// parameters and before LateUpdate, so followers (cameras, hands holding items) see this frame's
// pose and states. A single pass keeps the order between animation and gameplay in one place
// instead of depending on where an animator sits among the Update list.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"

namespace engine {

class AnimationClipSet;
class AnimationPlayer;
class Animator;
class AnimatorController;
class SceneNode;
struct AnimationEvent;

class AnimationSystem : public EngineService {
 public:
  /// Order within FramePhase::AfterUpdate: after systems that move characters (navigation
  /// agents), so a state change and the move it follows land in the same frame.
  static constexpr int kFrameOrder = 100;

  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;

  /// The controller in animation/<name>.json, loaded once and shared; null when the file is
  /// missing or unreadable (logged once per name, with the file and place of each fault).
  const AnimatorController* Controller(const std::string& name);
  /// The clip set in animation/<name>.json ({"clips": [...]}), loaded the same way.
  const AnimationClipSet* ClipSet(const std::string& name);

  /// Starts or stops stepping an animator or player (their OnEnable/OnDisable call these).
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(AnimationPlayer& player);
  void Remove(AnimationPlayer& player);
  size_t animatorCount() const;
  size_t playerCount() const;

  /// Moves every animator and player on by `deltaTime` game seconds; the frame loop calls this
  /// with the scaled frame time, so a time scale of 0 holds every clip.
  void Step(float deltaTime);

  /// Sends `event` of the clip named `clip` to every component on `node`; returns whether one
  /// handled it. An event nobody handles is logged once per clip, owner (what plays it, as
  /// `ownerKind` "controller " and its name, or a clip set's name with no kind) and function
  /// name, and play carries on. The names are read only after the receivers ran, so they must
  /// outlive them.
  bool Deliver(SceneNode& node, const AnimationEvent& event, std::string_view clip, std::string_view ownerKind,
               std::string_view ownerName);
  /// True the first time `key` is seen: for logging a fault once instead of every frame.
  bool FirstReport(const std::string& key);

 private:
  Engine& engine_;
  int systemId_ = 0;
  std::vector<Animator*> animators_;
  std::vector<AnimationPlayer*> players_;
  bool stepping_ = false;
  bool holes_ = false;
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::unique_ptr<AnimationClipSet>, std::less<>> clipSets_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
