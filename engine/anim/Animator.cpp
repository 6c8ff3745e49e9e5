/*
 * Runs a state machine whose states, transitions and clips belong to a shared controller, while
 * the animator holds only parameter values and playback times. Step moves the current state on
 * through Advance, which also delivers its events, then either continues a cross-fade or tests
 * transitions with ExitReached and ConditionsHold and applies the first match with Take. `values_`
 * runs parallel to the controller's parameters, so Rebind has to follow each change of controller.
 * Receivers may call back in while events go out: Play and Rebind raise `generation_`, and Advance
 * gives up the step when it sees the change.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace engine {

AnimationSystem& Animator::system() const {
  return engine().RequireService<AnimationSystem>();
}

void Animator::OnEnable() {
  system().Add(*this);
  // Setting a parameter before the first enable has already loaded the controller, so neither
  // branch runs then and the value survives.
  if (!loaded_ || loadedName_ != controller)
    Load();
  else if (resetOnEnable_)
    Rebind();
  resetOnEnable_ = false;
}

void Animator::OnDisable() {
  if (auto* s = engine().Service<AnimationSystem>()) s->Remove(*this);
  // The reset waits for the next enable, so the last state can still be read while disabled.
  resetOnEnable_ = !keepStateOnDisable;
}

void Animator::OnDestroy() {
  if (auto* s = engine().Service<AnimationSystem>()) s->Remove(*this);
}

bool Animator::SetController(const std::string& name) {
  controller = name;
  Load();
  return asset_ != nullptr;
}

void Animator::Load() {
  loaded_ = true;
  loadedName_ = controller;
  asset_ = controller.empty() ? nullptr : system().Controller(controller);
  if (!asset_ && !controller.empty())
    Report("controller\n" + controller, "animator on " + node().path() + ": controller \"" + controller +
                                            "\" could not be loaded; the animator stays idle");
  Rebind();
}

// Step does not come through here: a name written straight to `controller` takes hold at the next
// parameter call, Play or enable.
void Animator::EnsureLoaded() const {
  if (!loaded_ || loadedName_ != controller) const_cast<Animator*>(this)->Load();
}

void Animator::Rebind() {
  ++generation_;
  inTransition_ = false;
  transitionTime_ = transitionDuration_ = 0;
  next_ = {};
  values_.clear();
  current_ = {};
  if (!asset_) return;
  for (const auto& p : asset_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  current_.state = asset_->defaultState;
}

void Animator::Report(const std::string& key, const std::string& message) const {
  if (system().FirstReport(key)) LogError("{}", message);
}

int Animator::Lookup(std::string_view name, AnimatorParameterType type, const char* operation) const {
  EnsureLoaded();
  if (!asset_) {
    // A missing controller was reported when it failed to load; only a blank one is news here.
    if (controller.empty())
      Report("blank\n" + std::to_string(instanceId()),
             "animator on " + node().path() + " has no controller; " + operation + " ignored");
    return -1;
  }
  const int index = asset_->FindParameter(name);
  if (index < 0) {
    Report("parameter\n" + asset_->name + "\n" + std::string(name),
           "animator on " + node().path() + ": controller \"" + asset_->name + "\" has no parameter \"" +
               std::string(name) + "\"; " + operation + " ignored");
    return -1;
  }
  const AnimatorParameterType actual = asset_->parameters[static_cast<size_t>(index)].type;
  // Triggers share the bool slot but count as a type of their own, so SetBool on a trigger is
  // logged and ignored.
  if (actual != type) {
    Report("type\n" + asset_->name + "\n" + std::string(name) + "\n" + operation,
           "animator on " + node().path() + ": parameter \"" + std::string(name) + "\" of controller \"" +
               asset_->name + "\" is a " + std::string(ToString(actual)) + "; " + operation + " ignored");
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Lookup(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Lookup(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Lookup(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const int i = Lookup(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Lookup(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Lookup(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Lookup(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Lookup(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)].b = false;
}

bool Animator::HasParameter(std::string_view name) const {
  EnsureLoaded();
  return asset_ && asset_->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  EnsureLoaded();
  if (!asset_) return;
  const int state = asset_->FindState(stateName);
  if (state < 0) {
    Report("state\n" + asset_->name + "\n" + std::string(stateName),
           "animator on " + node().path() + ": controller \"" + asset_->name + "\" has no state \"" +
               std::string(stateName) + "\"; Play ignored");
    return;
  }
  // Stops a delivery under way in Advance, whose remaining events belong to the playback being
  // left.
  ++generation_;
  inTransition_ = false;
  next_ = {};
  const float length = asset_->LengthOf(asset_->states[static_cast<size_t>(state)]);
  // A normalized time of 0.25 in a 2 s state starts at 0.5 s.
  current_ = {state, static_cast<double>(normalizedTime) * length, true};
}

AnimatorStateInfo Animator::InfoOf(const Playback& p) const {
  AnimatorStateInfo info;
  if (!asset_ || p.state < 0) return info;
  const AnimatorState& s = asset_->states[static_cast<size_t>(p.state)];
  const AnimationClip* clip = asset_->ClipOf(s);
  info.name = s.name;
  info.length = asset_->LengthOf(s);
  info.normalizedTime = static_cast<float>(p.time / info.length);
  info.loop = clip && clip->loop;
  info.speed = RateOf(p);
  return info;
}

AnimatorStateInfo Animator::currentStateInfo() const {
  return InfoOf(current_);
}

AnimatorStateInfo Animator::nextStateInfo() const {
  return inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

float Animator::RateOf(const Playback& p) const {
  const AnimatorState& s = asset_->states[static_cast<size_t>(p.state)];
  float rate = s.speed;
  // A state speed of 2 with the parameter at 0.5 gives 1; a negative index means no multiplier.
  // The animator's own `speed` is left out here, as Step applies it.
  if (s.speedParameter >= 0) rate *= values_[static_cast<size_t>(s.speedParameter)].f;
  return rate;
}

// Needs a controller and a valid state index. The normalized times are written before events go
// out and are not wrapped: from 1.9 s in a 2 s state, 0.1 s at rate 2 gives 0.95 and 1.05.
bool Animator::Advance(Playback& p, double seconds, double* previousNormalized, double* normalized) {
  const AnimatorState& s = asset_->states[static_cast<size_t>(p.state)];
  const double length = asset_->LengthOf(s);
  const double from = p.time;
  const bool fresh = p.fresh;
  p.time += seconds * RateOf(p);
  p.fresh = false;
  if (previousNormalized) *previousNormalized = from / length;
  if (normalized) *normalized = p.time / length;
  const AnimationClip* clip = asset_->ClipOf(s);
  if (!clip || clip->events.empty()) return true;
  // The buffer is kept between frames; a call made while events are being delivered (a receiver
  // stepping the animator) takes its own.
  std::vector<const AnimationEvent*> nested;
  std::vector<const AnimationEvent*>& due = delivering_ ? nested : due_;
  due.clear();
  if (!clip->EventsPassed(from, p.time, fresh, due))
    Report("burst\n" + asset_->name + "\n" + clip->name, "animator on " + node().path() + ": clip \"" + clip->name +
                                                             "\" looped too often in one frame; " +
                                                             "the oldest events were skipped");
  if (due.empty()) return true;
  const uint64_t generation = generation_;
  // Controllers live as long as the animation system, so their names outlast a switch.
  const std::string_view controllerName = asset_->name;
  const bool outermost = !delivering_;
  delivering_ = true;
  bool carryOn = true;
  for (const AnimationEvent* e : due) {
    const AnimationEvent* outer = firing_;
    firing_ = e;
    system().Deliver(node(), *e, clip->name, "controller ", controllerName);
    firing_ = outer;
    // A receiver may have jumped to another state, switched controller or disabled us.
    if (generation_ != generation || !isActiveAndEnabled()) {
      carryOn = false;
      break;
    }
  }
  // Only the outermost call clears the flag; if a nested one did, the next nested call would
  // refill `due_` while it is still being walked.
  if (outermost) delivering_ = false;
  return carryOn;
}

bool Animator::ExitReached(const AnimatorTransition& t, double previous, double current, bool loop, bool fresh) const {
  if (!t.hasExitTime) return true;
  const double e = t.exitTime;
  if (loop && e < 1) {
    // Once per loop: the step crossed (whole loops + exitTime).
    if (current < e) return false;
    // With an exit time of 0.9, a step from 0.95 to 1.05 crosses nothing, as both differences
    // floor to 0; 1.85 to 1.95 goes from 0 to 1 and passes. Conditions have to hold in that very
    // step, or the exit waits for another loop.
    if (std::floor(current - e) > std::floor(previous - e)) return true;
    // A state entered exactly on its exit time, say at 0.5 with an exit at 0.5, has no crossing to
    // detect, so its first step counts instead.
    return fresh && previous >= e && previous - e == std::floor(previous - e);
  }
  // Without a loop, or with an exit time of 1 or more, the exit stays reached while the time is at
  // or past it, so conditions met later can still take it.
  return current >= e;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // An empty list passes, so a transition with neither conditions nor an exit time is taken by the
  // first step that tests it.
  for (const auto& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const bool isInt = asset_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
    const double number = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // The threshold is rounded to the nearest integer, halves away from zero, so 2.5 is tested
        // as 3.
        holds = v.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        holds = v.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Take(const AnimatorTransition& t) {
  // Transitions use up triggers only here, once taken, so a trigger set while no transition can
  // leave keeps waiting.
  for (const auto& c : t.conditions)
    if (asset_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(c.parameter)].b = false;
  const AnimatorState& to = asset_->states[static_cast<size_t>(t.destination)];
  const Playback entered{t.destination, static_cast<double>(t.offset) * asset_->LengthOf(to), true};
  if (t.duration > 0) {
    // The source stays in `current_` for the whole fade; Step moves `next_` over when it ends.
    next_ = entered;
    inTransition_ = true;
    transitionTime_ = 0;
    transitionDuration_ = t.duration;
  } else {
    current_ = entered;
  }
}

void Animator::Step(float deltaTime) {
  if (!asset_ || current_.state < 0 || !isActiveAndEnabled()) return;
  const double seconds = static_cast<double>(deltaTime) * speed;
  // Read first because Advance clears the flag, which ExitReached needs below.
  const bool fresh = current_.fresh;
  double previous = 0, now = 0;
  if (!Advance(current_, seconds, &previous, &now)) return;
  if (inTransition_) {
    // Both states play through the cross-fade; it cannot be interrupted.
    if (!Advance(next_, seconds, nullptr, nullptr)) return;
    // The fade follows the animator's speed but not the states' rates, and takes the absolute
    // value so that playing backwards still ends it. At speed 2, frames of 0.1 s add 0.2 each, and
    // a 0.25 s fade ends on the second.
    transitionTime_ += std::abs(seconds);
    if (transitionTime_ >= transitionDuration_) {
      // The destination keeps the time it gained during the fade, and its own transitions are
      // first tested on the next step.
      current_ = next_;
      next_ = {};
      inTransition_ = false;
    }
    return;
  }
  const AnimatorState& state = asset_->states[static_cast<size_t>(current_.state)];
  const AnimationClip* clip = asset_->ClipOf(state);
  const bool loop = clip && clip->loop;
  // Any-state transitions go before the state's own, and list order decides between several that
  // match.
  for (const auto& t : asset_->anyStateTransitions) {
    // Without this, a transition whose conditions still hold could restart its own state step
    // after step.
    if (t.destination == current_.state && !t.canTransitionToSelf) continue;
    if (ExitReached(t, previous, now, loop, fresh) && ConditionsHold(t)) return Take(t);
  }
  for (const auto& t : state.transitions)
    if (ExitReached(t, previous, now, loop, fresh) && ConditionsHold(t)) return Take(t);
}

}  // namespace engine
