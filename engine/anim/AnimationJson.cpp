/*
 * Checks and reads optional members of a JSON object, recording faults in the caller's context
 * instead of stopping. The three typed readers pass their type check to one shared helper, which
 * finds the member and brackets the check with the context's path. An absent member is no fault
 * and leaves the caller's default in place.
 */
#include "engine/anim/AnimationJson.h"

#include <cmath>

#include "engine/json/JsonFields.h"

namespace engine::anim_json {

void CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed, JsonReadContext& ctx) {
  for (const auto& [key, value] : object.members()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (!known) ctx.Error("unknown member \"" + key + "\"");
  }
}

namespace {
template <class F>
bool ReadMember(const Json& object, std::string_view key, JsonReadContext& ctx, F&& read) {
  const Json* member = object.Find(key);
  if (!member) return false;
  ctx.Push(std::string(key));
  // An early return in the reader's lambda ends only `read`, so Pop still runs and the path stays
  // balanced.
  const bool ok = read(*member);
  ctx.Pop();
  return ok;
}
}  // namespace

bool ReadString(const Json& object, std::string_view key, std::string& out, JsonReadContext& ctx) {
  return ReadMember(object, key, ctx, [&](const Json& j) {
    if (!j.isString()) {
      ctx.Error("expected a string");
      return false;
    }
    out = j.StringRef();
    return true;
  });
}

bool ReadFloat(const Json& object, std::string_view key, float& out, JsonReadContext& ctx) {
  return ReadMember(object, key, ctx, [&](const Json& j) {
    // An infinity or NaN is recorded like a wrong type, before the value is narrowed to float.
    if (!j.isNumber() || !std::isfinite(j.AsNumber())) {
      ctx.Error("expected a number");
      return false;
    }
    out = static_cast<float>(j.AsNumber());
    return true;
  });
}

bool ReadBool(const Json& object, std::string_view key, bool& out, JsonReadContext& ctx) {
  return ReadMember(object, key, ctx, [&](const Json& j) {
    if (!j.isBool()) {
      ctx.Error("expected true or false");
      return false;
    }
    out = j.AsBool();
    return true;
  });
}

}  // namespace engine::anim_json
