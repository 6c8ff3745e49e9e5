/*
 * Reads animation clips from JSON and plays them back: it wraps or clamps a playback position,
 * poses the nodes the curves name and lists the events passed between two positions. Reading
 * records problems in the context and goes on with usable values, so a faulty clip object still
 * comes out with a positive length and sorted events. Playback builds on both, since the length is
 * a divisor when looping and events are walked in stored order. The playback position is held by
 * the caller, not by the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationJson.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {

// Stable, so keys or events with the same time keep the order they were read in.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void ReadVecKeys(const Json& curve, const char* member, std::vector<Vec3Key>& out, JsonReadContext& ctx) {
  const Json* keys = curve.Find(member);
  if (!keys) return;
  ctx.Push(member);
  JsonReadValue(*keys, out, ctx);
  ctx.Pop();
  SortKeys(out);
}

TransformCurve ReadCurve(const Json& json, JsonReadContext& ctx) {
  TransformCurve curve;
  if (!json.isObject()) {
    ctx.Error("expected a curve object");
    return curve;
  }
  anim_json::CheckMembers(json, {"path", "position", "rotation", "scale"}, ctx);
  anim_json::ReadString(json, "path", curve.path, ctx);
  ReadVecKeys(json, "position", curve.position, ctx);
  ReadVecKeys(json, "scale", curve.scale, ctx);
  // Euler keys are sorted by time first and then converted one by one, so the quaternion keys come
  // out sorted as well.
  std::vector<Vec3Key> euler;
  ReadVecKeys(json, "rotation", euler, ctx);
  for (const auto& k : euler) curve.rotation.push_back({k.time, QuatFromEuler(k.value)});
  return curve;
}

}  // namespace

AnimationClip AnimationClip::Read(const Json& json, JsonReadContext& ctx) {
  AnimationClip clip;
  if (!json.isObject()) {
    ctx.Error("expected a clip object");
    return clip;
  }
  anim_json::CheckMembers(json, {"name", "length", "loop", "events", "curves"}, ctx);
  if (!anim_json::ReadString(json, "name", clip.name, ctx) || clip.name.empty()) {
    ctx.Error("a clip needs a name");
  }
  if (!json.Has("length")) {
    ctx.Error("clip \"" + clip.name + "\" needs a length");
  } else {
    anim_json::ReadFloat(json, "length", clip.length, ctx);
    // The negated comparison refuses NaN too. The events below are checked against this length, so
    // it has to be settled first.
    if (!(clip.length >= kMinLength)) {
      ctx.Push("length");
      ctx.Error("a clip length must be at least " + std::to_string(kMinLength) + " s");
      ctx.Pop();
      clip.length = kMinLength;
    }
  }
  anim_json::ReadBool(json, "loop", clip.loop, ctx);

  if (const Json* events = json.Find("events")) {
    ctx.Push("events");
    if (!events->isArray()) {
      ctx.Error("expected an array");
    } else {
      for (size_t i = 0; i < events->size(); ++i) {
        ctx.Push(std::to_string(i));
        const Json& e = (*events)[i];
        AnimationEvent event;
        if (!e.isObject()) {
          ctx.Error("expected an event object");
        } else {
          anim_json::CheckMembers(e, {"time", "function", "string", "int", "float"}, ctx);
          JsonReadValue(e, event, ctx);
          if (event.functionName.empty()) {
            ctx.Error("an event needs a function name");
          } else {
            if (!(event.time >= 0 && event.time <= clip.length)) {
              ctx.Error("event \"" + event.functionName + "\" lies outside the clip");
              // The event is kept but moved: with a length of 2, time 3 becomes 2 and -1 becomes
              // 0. NaN and infinity become 0, since clamp would let NaN through.
              event.time = std::clamp(std::isfinite(event.time) ? event.time : 0.0f, 0.0f, clip.length);
            }
            clip.events.push_back(std::move(event));
          }
        }
        ctx.Pop();
      }
    }
    ctx.Pop();
  }
  SortKeys(clip.events);

  if (const Json* curves = json.Find("curves")) {
    ctx.Push("curves");
    if (!curves->isArray()) {
      ctx.Error("expected an array");
    } else {
      for (size_t i = 0; i < curves->size(); ++i) {
        ctx.Push(std::to_string(i));
        clip.curves.push_back(ReadCurve((*curves)[i], ctx));
        ctx.Pop();
      }
    }
    ctx.Pop();
  }
  return clip;
}

float AnimationClip::ClipTime(double playbackTime) const {
  const double len = length;
  // With a length of 2, position 5 gives 5 - 2 * 2 = 1 and -0.5 gives -0.5 + 2 = 1.5, as floor
  // rounds down below zero too. Position 2 wraps to 0 here, but stays 2 without loop.
  if (loop) return static_cast<float>(playbackTime - std::floor(playbackTime / len) * len);
  return static_cast<float>(std::clamp(playbackTime, 0.0, len));
}

void AnimationClip::Sample(SceneNode& root, double playbackTime) const {
  const float t = ClipTime(playbackTime);
  for (const auto& curve : curves)
    if (SceneNode* target = root.Find(curve.path)) curve.Apply(*target, t);
}

bool AnimationClip::EventsPassed(double from, double to, bool includeFrom, std::vector<const AnimationEvent*>& out,
                                 size_t maxEvents) const {
  if (events.empty() || (from == to && !includeFrom)) return true;
  const double len = length;
  const bool forward = to >= from;
  if (!loop) {
    from = std::clamp(from, 0.0, len);
    to = std::clamp(to, 0.0, len);
  }
  // Loops are counted in whole clip lengths; a position exactly on a boundary belongs to the
  // loop playback is entering.
  long long first = 0, last = 0;
  if (loop) {
    // With a length of 2, going from 3 to 5 spans loops 1 and 2. Backwards from 4 gives ceil(2) -
    // 1 = 1, the loop below the boundary.
    first = static_cast<long long>(forward ? std::floor(from / len) : std::ceil(from / len) - 1);
    last = static_cast<long long>(forward ? std::floor(to / len) : std::ceil(to / len) - 1);
  }
  bool complete = true;
  const long long span = forward ? last - first : first - last;
  // Bounds the walk below after a huge jump in time: with 3 events and a limit of 4096 it is 4096
  // / 3 + 1 = 1366 loops, already enough to fill the list.
  const long long maxLoops = static_cast<long long>(maxEvents / events.size()) + 1;
  if (span > maxLoops) {
    // Skip the oldest loops: what is listed is the latest stretch of playback.
    complete = false;
    first = forward ? last - maxLoops : last + maxLoops;
    from = static_cast<double>(first) * len;
    includeFrom = true;
  }
  // False means that the list is full while another event is due, which ends the walk; an event
  // out of range gives true and is skipped. Entries that out held on entry count towards the
  // limit.
  auto take = [&](double t, const AnimationEvent& e) {
    const bool passed = forward ? (t > from || (includeFrom && t == from)) && t <= to
                                : (t < from || (includeFrom && t == from)) && t >= to;
    if (!passed) return true;
    if (out.size() >= maxEvents) return false;
    out.push_back(&e);
    return true;
  };
  for (long long k = first;; k += forward ? 1 : -1) {
    const double base = static_cast<double>(k) * len;
    if (forward) {
      for (const auto& e : events)
        if (!take(base + e.time, e)) return false;
    } else {
      // Backwards, the events of a loop are passed from last to first.
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (!take(base + it->time, *it)) return false;
    }
    if (k == last) break;
  }
  return complete;
}

}  // namespace engine
