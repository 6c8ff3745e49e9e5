#pragma once
// An animator controller asset: parameters, clips, states and the transitions between them.
//
//   {"parameters": [{"name": "Speed", "type": "Float", "default": 0},
//                   {"name": "Jump", "type": "Trigger"}],            types Float, Int, Bool, Trigger
//    "clips": [{"name": "Walk", "length": 1.2, "loop": true,
//               "events": [{"time": 0.3, "function": "Step", "string": "", "int": 0, "float": 0}]}],
//    "defaultState": "Idle",                                         the first state when absent
//    "states": [{"name": "Walk", "clip": "Walk", "speed": 1, "speedParameter": "Speed",
//                "transitions": [transition, ...]}],
//    "anyStateTransitions": [transition, ...]}
//
//   transition = {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}],
//                 "hasExitTime": false, "exitTime": 1, "duration": 0, "offset": 0,
//                 "canTransitionToSelf": false}              (the last one only for any-state ones)
//
// Condition modes: If / IfNot (bool; If also triggers), Greater / Less (float, int), Equals /
// NotEqual (int). A transition needs a condition or an exit time. Clip curves in a controller
// are not applied to nodes: characters only need states and events; props use AnimationPlayer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClipSet.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter with its default value.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a parameter; every condition of a transition must hold.
struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

/// A way out of a state (or out of any state).
struct AnimatorTransition {
  int destination = -1;
  std::vector<AnimatorCondition> conditions;
  /// Also waits until the source state's normalized time reaches `exitTime`.
  bool hasExitTime = false;
  float exitTime = 1;
  /// Cross-fade length in seconds; both states play (and fire events) until it ends.
  float duration = 0;
  /// Normalized time the destination starts at.
  float offset = 0;
  /// Any-state transitions only: whether the current state may be entered again.
  bool canTransitionToSelf = false;
};

/// A state playing one clip (or none: a one-second empty state).
struct AnimatorState {
  std::string name;
  int clip = -1;
  float speed = 1;
  /// A float parameter that multiplies `speed`; -1 for none.
  int speedParameter = -1;
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  /// The asset name it was loaded from.
  std::string name;
  std::vector<AnimatorParameter> parameters;
  AnimationClipSet clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  /// The entry state; -1 when the controller has no states.
  int defaultState = -1;

  /// Index of a parameter or state by name, or -1.
  int FindParameter(std::string_view parameterName) const;
  int FindState(std::string_view stateName) const;
  /// The clip a state plays, or null for an empty state.
  const AnimationClip* ClipOf(const AnimatorState& state) const;
  /// Length in seconds of a state's clip (1 for an empty state).
  float LengthOf(const AnimatorState& state) const;

  /// Reads a controller document; each problem is recorded in `ctx` at its place and the part
  /// concerned (a parameter, clip, state or transition) left out, so the rest still plays.
  static std::unique_ptr<AnimatorController> Read(const Json& document, JsonReadContext& ctx);
};

/// The name used in controller files ("Float", "If", ...).
std::string_view ToString(AnimatorParameterType type);
std::string_view ToString(AnimatorConditionMode mode);

}  // namespace engine
