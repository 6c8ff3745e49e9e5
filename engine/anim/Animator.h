#pragma once
// Plays an animator controller on a node: named parameters, the current state and its
// transitions, and the clip events of the states being played.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

/// What a state reports while it plays.
struct AnimatorStateInfo {
  std::string name;
  /// Playback in state lengths since the state was entered: the fraction is the place in the
  /// clip, the whole part the loops done (non-looping clips hold their last pose past 1).
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  /// The state's speed times its multiplier parameter.
  float speed = 1;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// Steps a controller's state machine every frame (AnimationSystem) and sends its clips' events to
/// the components of this node. Unknown parameter or state names are logged once per name and
/// change nothing; without a loadable controller the animator stays idle.
class Animator : public Component {
 public:
  /// The controller asset: animation/<controller>.json.
  std::string controller;
  /// Playback speed of every state.
  float speed = 1;
  /// Keeps parameters and state across a disable; otherwise enabling starts over from the
  /// entry state with default values (a pooled character comes back fresh).
  bool keepStateOnDisable = false;

  template <class V>
  void VisitFields(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("keepStateOnDisable", keepStateOnDisable);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Switches to another controller and starts it afresh; false when it cannot be loaded.
  bool SetController(const std::string& name);
  /// The loaded controller, or null while idle.
  const AnimatorController* controllerAsset() const { return asset_; }

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// Whether the controller has a parameter of that name (never logs).
  bool HasParameter(std::string_view name) const;

  /// Jumps to a state at a normalized time, ending any cross-fade; events at that time fire on
  /// the next step.
  void Play(std::string_view stateName, float normalizedTime = 0);
  /// Parameters back to their defaults and the entry state from its start.
  void Rebind();

  /// The state playing (the source while a cross-fade runs); an empty name while idle.
  AnimatorStateInfo currentStateInfo() const;
  /// The destination of the running cross-fade; an empty name when there is none.
  AnimatorStateInfo nextStateInfo() const;
  bool IsInTransition() const { return inTransition_; }
  /// The event being delivered, for receivers that read its argument; null outside delivery.
  const AnimationEvent* firingEvent() const { return firing_; }

  /// Moves playback on by `deltaTime` seconds (times `speed`), fires the events passed and takes
  /// at most one transition. AnimationSystem calls this every frame.
  void Step(float deltaTime);

 private:
  struct Playback {
    int state = -1;
    double time = 0;    // seconds into the state, times its speed; grows past the clip's length
    bool fresh = true;  // events exactly at `time` are still due
  };
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  AnimationSystem& system() const;
  void Load();
  /// Loads on first use, so an animator configured before it is first enabled works.
  void EnsureLoaded() const;
  /// The parameter's index when it exists with that type; logs once per name otherwise.
  int Lookup(std::string_view name, AnimatorParameterType type, const char* operation) const;
  float RateOf(const Playback& p) const;
  /// False when an event handler changed this animator's playback (or disabled it).
  bool Advance(Playback& p, double seconds, double* previousNormalized, double* normalized);
  bool ExitReached(const AnimatorTransition& t, double previous, double current, bool loop, bool fresh) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Take(const AnimatorTransition& t);
  AnimatorStateInfo InfoOf(const Playback& p) const;
  void Report(const std::string& key, const std::string& message) const;

  const AnimatorController* asset_ = nullptr;
  std::vector<const AnimationEvent*> due_;  // the events of a step, kept between frames
  bool delivering_ = false;
  std::string loadedName_;
  bool loaded_ = false;
  bool resetOnEnable_ = false;
  Playback current_, next_;
  bool inTransition_ = false;
  double transitionTime_ = 0;
  double transitionDuration_ = 0;
  std::vector<Value> values_;
  uint64_t generation_ = 0;
  const AnimationEvent* firing_ = nullptr;
};

}  // namespace engine
