/*
 * Turns a JSON controller document into an AnimatorController whose parts refer to each other by
 * index rather than by name. Read works in dependency order: parameters and clips first, then
 * states, then the transitions, so that each name is looked up in a list that is already filled.
 * The helpers share one JsonReadContext, pushing a place before they report a problem and popping
 * it afterwards, so reading goes on past a fault. The ToString overloads supply both the names
 * accepted in the document and the names printed in errors.
 */
#include "engine/anim/AnimatorController.h"

#include <optional>

#include "engine/anim/AnimationJson.h"
#include "engine/json/JsonFields.h"

namespace engine {

namespace {

// Parse and Choices walk this table, so a type left out of it would be refused in documents even
// if ToString knows it.
constexpr AnimatorParameterType kParameterTypes[] = {AnimatorParameterType::Float, AnimatorParameterType::Int,
                                                     AnimatorParameterType::Bool, AnimatorParameterType::Trigger};
constexpr AnimatorConditionMode kModes[] = {AnimatorConditionMode::If,      AnimatorConditionMode::IfNot,
                                            AnimatorConditionMode::Greater, AnimatorConditionMode::Less,
                                            AnimatorConditionMode::Equals,  AnimatorConditionMode::NotEqual};

// Compares the text with ToString of each listed value, so the match is exact and case-sensitive:
// "Float" is found, "float" gives nullopt.
template <class E, size_t N>
std::optional<E> Parse(const std::string& text, const E (&values)[N]) {
  for (E v : values)
    if (ToString(v) == text) return v;
  return std::nullopt;
}

template <class E, size_t N>
std::string Choices(const E (&values)[N]) {
  std::string out;
  // The separator is added only once something has been written, giving "Float, Int, Bool,
  // Trigger" with no leading comma.
  for (E v : values) out += (out.empty() ? "" : ", ") + std::string(ToString(v));
  return out;
}

// Runs `read` on each element of the array member `key`, with the element's place pushed.
template <class F>
void ForEachIn(const Json& object, std::string_view key, JsonReadContext& ctx, F&& read) {
  const Json* list = object.Find(key);
  // An absent member counts as an empty list, not as an error.
  if (!list) return;
  ctx.Push(std::string(key));
  if (!list->isArray()) {
    ctx.Error("expected an array");
  } else {
    for (size_t i = 0; i < list->size(); ++i) {
      ctx.Push(std::to_string(i));
      // A wrong element is reported and skipped, and the loop goes on, so indices passed to `read`
      // are places in the document and may have gaps. `read` must pop whatever it pushes, or later
      // errors would be reported at the wrong place.
      if (!(*list)[i].isObject())
        ctx.Error("expected an object");
      else
        read((*list)[i], i);
      ctx.Pop();
    }
  }
  ctx.Pop();
}

void ReadParameter(const Json& json, AnimatorController& c, JsonReadContext& ctx) {
  anim_json::CheckMembers(json, {"name", "type", "default"}, ctx);
  AnimatorParameter p;
  if (!anim_json::ReadString(json, "name", p.name, ctx) || p.name.empty()) {
    ctx.Error("a parameter needs a name");
    return;
  }
  // Names must be unique because FindParameter returns the first match; a second entry could never
  // be reached by name.
  if (c.FindParameter(p.name) >= 0) {
    ctx.Error("a second parameter named \"" + p.name + "\"");
    return;
  }
  std::string typeName;
  anim_json::ReadString(json, "type", typeName, ctx);
  auto type = Parse(typeName, kParameterTypes);
  if (!type) {
    ctx.Push("type");
    ctx.Error("parameter \"" + p.name + "\" needs a type: one of " + Choices(kParameterTypes));
    ctx.Pop();
    return;
  }
  p.type = *type;
  // A default of the wrong kind is reported, but the parameter is still added with its built-in
  // default, so conditions that name it still resolve.
  if (const Json* d = json.Find("default")) {
    ctx.Push("default");
    switch (p.type) {
      case AnimatorParameterType::Float:
        if (d->isNumber())
          p.defaultFloat = static_cast<float>(d->AsNumber());
        else
          ctx.Error("expected a number");
        break;
      case AnimatorParameterType::Int:
        if (d->isInt())
          p.defaultInt = static_cast<int>(d->AsInt());
        else
          ctx.Error("expected an integer");
        break;
      case AnimatorParameterType::Bool:
        if (d->isBool())
          p.defaultBool = d->AsBool();
        else
          ctx.Error("expected true or false");
        break;
      case AnimatorParameterType::Trigger:
        ctx.Error("a trigger has no default");
        break;
    }
    ctx.Pop();
  }
  c.parameters.push_back(std::move(p));
}

// Tells whether a test makes sense for a parameter type. Equals on a Float is refused, leaving
// Greater and Less for floats, and IfNot is refused on a Trigger.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

bool ReadCondition(const Json& json, const AnimatorController& c, AnimatorCondition& out, JsonReadContext& ctx) {
  anim_json::CheckMembers(json, {"parameter", "mode", "threshold"}, ctx);
  std::string name, modeName;
  anim_json::ReadString(json, "parameter", name, ctx);
  // A missing name is caught here too: ReadParameter never stores an empty name, so the lookup
  // gives -1.
  out.parameter = c.FindParameter(name);
  if (out.parameter < 0) {
    ctx.Push("parameter");
    ctx.Error("no parameter named \"" + name + "\"");
    ctx.Pop();
    return false;
  }
  anim_json::ReadString(json, "mode", modeName, ctx);
  auto mode = Parse(modeName, kModes);
  if (!mode) {
    ctx.Push("mode");
    ctx.Error("a condition needs a mode: one of " + Choices(kModes));
    ctx.Pop();
    return false;
  }
  out.mode = *mode;
  // The index was checked above, so the cast cannot wrap a -1 into a huge subscript.
  const AnimatorParameterType type = c.parameters[static_cast<size_t>(out.parameter)].type;
  if (!ModeFits(out.mode, type)) {
    ctx.Push("mode");
    ctx.Error(std::string(ToString(out.mode)) + " does not apply to " + std::string(ToString(type)) + " parameter \"" +
              name + "\"");
    ctx.Pop();
    return false;
  }
  anim_json::ReadFloat(json, "threshold", out.threshold, ctx);
  return true;
}

// A transition with any fault is left out whole: dropping one condition would let it fire
// where the designer did not mean it to.
std::optional<AnimatorTransition> ReadTransition(const Json& json, const AnimatorController& c, bool fromAnyState,
                                                 JsonReadContext& ctx) {
  if (fromAnyState)
    anim_json::CheckMembers(
        json, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"}, ctx);
  else
    anim_json::CheckMembers(json, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"}, ctx);
  AnimatorTransition t;
  // Faults clear this flag instead of returning at once, so one pass reports every problem in the
  // transition.
  bool ok = true;
  std::string to;
  anim_json::ReadString(json, "to", to, ctx);
  // Needs the full state list, since the destination is stored as an index into it. A state may
  // name itself here.
  t.destination = c.FindState(to);
  if (t.destination < 0) {
    ctx.Push("to");
    ctx.Error("no state named \"" + to + "\"");
    ctx.Pop();
    ok = false;
  }
  ForEachIn(json, "conditions", ctx, [&](const Json& cond, size_t) {
    AnimatorCondition condition;
    if (ReadCondition(cond, c, condition, ctx))
      t.conditions.push_back(condition);
    else
      ok = false;
  });
  anim_json::ReadBool(json, "hasExitTime", t.hasExitTime, ctx);
  anim_json::ReadFloat(json, "exitTime", t.exitTime, ctx);
  anim_json::ReadFloat(json, "duration", t.duration, ctx);
  anim_json::ReadFloat(json, "offset", t.offset, ctx);
  anim_json::ReadBool(json, "canTransitionToSelf", t.canTransitionToSelf, ctx);
  // There is no upper bound: an exitTime of 2.5 is accepted, while offset below must stay within 0
  // to 1, both ends included.
  if (t.exitTime < 0) {
    ctx.Error("exitTime must not be negative");
    ok = false;
  }
  if (t.duration < 0) {
    ctx.Error("duration must not be negative");
    ok = false;
  }
  if (t.offset < 0 || t.offset > 1) {
    ctx.Error("offset must lie in 0..1");
    ok = false;
  }
  // Checked only when nothing else failed. If the sole condition names an unknown parameter, the
  // list is empty because of that fault, and a second message here would mislead.
  if (ok && t.conditions.empty() && !t.hasExitTime) {
    ctx.Error("a transition needs a condition or an exit time");
    ok = false;
  }
  if (!ok) return std::nullopt;
  return t;
}

}  // namespace

std::string_view ToString(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  // Reached only by a value outside the enumerators; the switch has no default case, which lets
  // compilers warn when a new enumerator is not handled.
  return "?";
}

std::string_view ToString(AnimatorConditionMode mode) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return "If";
    case AnimatorConditionMode::IfNot:
      return "IfNot";
    case AnimatorConditionMode::Greater:
      return "Greater";
    case AnimatorConditionMode::Less:
      return "Less";
    case AnimatorConditionMode::Equals:
      return "Equals";
    case AnimatorConditionMode::NotEqual:
      return "NotEqual";
  }
  return "?";
}

// Linear search by exact name. The result is a position in `parameters`, so stored indices hold
// only while that list is not reordered or shortened.
int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Only a negative index means "no clip"; any other must be below the clip count, as it is not
// checked here. The pointer refers into `clips` and lasts only as long as that list is left
// unchanged.
const AnimationClip* AnimatorController::ClipOf(const AnimatorState& state) const {
  return state.clip >= 0 ? &clips.clips[static_cast<size_t>(state.clip)] : nullptr;
}

float AnimatorController::LengthOf(const AnimatorState& state) const {
  const AnimationClip* clip = ClipOf(state);
  return clip ? clip->length : 1.0f;
}

// Never returns null: a document that is not an object yields an empty controller with
// defaultState -1, so callers must look at `ctx` to learn of problems.
std::unique_ptr<AnimatorController> AnimatorController::Read(const Json& document, JsonReadContext& ctx) {
  auto c = std::make_unique<AnimatorController>();
  if (!document.isObject()) {
    ctx.Error("expected a controller object");
    return c;
  }
  anim_json::CheckMembers(document, {"parameters", "clips", "defaultState", "states", "anyStateTransitions"}, ctx);
  ForEachIn(document, "parameters", ctx, [&](const Json& p, size_t) { ReadParameter(p, *c, ctx); });
  c->clips.Read(document, ctx);

  // States first, so transitions may name states further down the file.
  std::vector<std::pair<const Json*, size_t>> stateSources;
  ForEachIn(document, "states", ctx, [&](const Json& s, size_t index) {
    anim_json::CheckMembers(s, {"name", "clip", "speed", "speedParameter", "transitions"}, ctx);
    AnimatorState state;
    if (!anim_json::ReadString(s, "name", state.name, ctx) || state.name.empty()) {
      ctx.Error("a state needs a name");
      return;
    }
    if (c->FindState(state.name) >= 0) {
      ctx.Error("a second state named \"" + state.name + "\"");
      return;
    }
    std::string clipName;
    if (anim_json::ReadString(s, "clip", clipName, ctx) && !clipName.empty()) {
      const AnimationClip* clip = c->clips.Find(clipName);
      if (!clip) {
        ctx.Push("clip");
        ctx.Error("no clip named \"" + clipName + "\"");
        ctx.Pop();
      } else {
        // Turns the found pointer into an index by its distance from the start of the clip array:
        // the third clip gives 2. With an unknown clip the index stays -1 and the state is kept as
        // an empty one.
        state.clip = static_cast<int>(clip - c->clips.clips.data());
      }
    }
    anim_json::ReadFloat(s, "speed", state.speed, ctx);
    std::string speedParameter;
    if (anim_json::ReadString(s, "speedParameter", speedParameter, ctx) && !speedParameter.empty()) {
      state.speedParameter = c->FindParameter(speedParameter);
      ctx.Push("speedParameter");
      if (state.speedParameter < 0) {
        ctx.Error("no parameter named \"" + speedParameter + "\"");
      } else if (c->parameters[static_cast<size_t>(state.speedParameter)].type != AnimatorParameterType::Float) {
        ctx.Error("speed parameter \"" + speedParameter + "\" must be a Float");
        // Back to -1, so the state stays usable at its plain `speed` and no later reader treats an
        // Int, Bool or Trigger as a multiplier.
        state.speedParameter = -1;
      }
      ctx.Pop();
    }
    c->states.push_back(std::move(state));
    // Pushed together with the state, and only for accepted ones, so entry i here always belongs
    // to `states[i]`.
    stateSources.emplace_back(&s, index);
  });
  if (c->states.empty()) ctx.Error("a controller needs at least one state");

  ctx.Push("states");
  for (size_t i = 0; i < stateSources.size(); ++i) {
    // The document's index is pushed, not i, as they differ once a state was skipped: if element 0
    // has no name, element 1 becomes `states[0]`, yet its errors must point at "1".
    ctx.Push(std::to_string(stateSources[i].second));
    ForEachIn(*stateSources[i].first, "transitions", ctx, [&](const Json& t, size_t) {
      if (auto transition = ReadTransition(t, *c, false, ctx)) c->states[i].transitions.push_back(*transition);
    });
    ctx.Pop();
  }
  ctx.Pop();
  ForEachIn(document, "anyStateTransitions", ctx, [&](const Json& t, size_t) {
    if (auto transition = ReadTransition(t, *c, true, ctx)) c->anyStateTransitions.push_back(*transition);
  });

  // Set before the name is read, so an absent or unknown defaultState falls back to the first
  // accepted state.
  if (!c->states.empty()) c->defaultState = 0;
  std::string entry;
  if (anim_json::ReadString(document, "defaultState", entry, ctx)) {
    const int index = c->FindState(entry);
    if (index < 0) {
      ctx.Push("defaultState");
      ctx.Error("no state named \"" + entry + "\"");
      ctx.Pop();
    } else {
      c->defaultState = index;
    }
  }
  return c;
}

}  // namespace engine
