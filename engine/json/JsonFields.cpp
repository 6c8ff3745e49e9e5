/*
 * Converts vectors, quaternions and colours to and from JSON, and keeps the error and
 * deferred-work side of a read. Each codec passes a pointer to its floats and a table of member
 * names to ReadFloats or WriteFloats, so both directions share one member order. Problems do not
 * stop a read: they collect in the context with the path at that moment, and RunDeferred runs the
 * postponed work once the caller has read everything.
 */
#include "engine/json/JsonFields.h"

#include <cmath>

namespace engine {

void JsonReadContext::Error(const std::string& message) {
  ErrorAt(Where(), message);
}

void JsonReadContext::ErrorAt(const std::string& where, const std::string& message) {
  // At the document root the path is empty and " at " drops out: with no source either, the text
  // is "json: expected a number".
  errors.push_back((source.empty() ? std::string("json") : source) + (where.empty() ? "" : " at " + where) + ": " +
                   message);
}

std::string JsonReadContext::Where() const {
  std::string out;
  for (const auto& segment : path_) out += "/" + segment;
  return out;
}

void JsonReadContext::RunDeferred() {
  // Deferred work may defer more; take the list each round.
  while (!deferred.empty()) {
    // The round runs from a local list because a callback that defers more work would grow the
    // vector being walked. A moved-from vector has unspecified contents, hence the explicit clear.
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& fn : work) fn();
  }
}

namespace detail {

// Arrays fill by position, objects by name. A bad element is reported and becomes 0 under either
// convention; ctx.missing matters only for names absent from an object. Any other type, null
// included, is an error and leaves `out` untouched.
void ReadFloats(const Json& j, float* out, const char* const* names, size_t count, JsonReadContext& ctx) {
  auto readOne = [&](const Json& value, float& target) {
    const double d = value.AsNumber(0);
    if (!value.isNumber() || !std::isfinite(d)) {
      ctx.Error("expected a number");
      target = 0;
    } else {
      target = static_cast<float>(d);
    }
  };
  if (j.isArray()) {
    if (j.size() != count) ctx.Error("expected " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count && i < j.size(); ++i) readOne(j[i], out[i]);
    return;
  }
  if (!j.isObject()) {
    ctx.Error("expected an object or array of numbers");
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    if (const Json* v = j.Find(names[i]))
      readOne(*v, out[i]);
    else if (ctx.missing == MissingMember::Zero)
      out[i] = 0;
  }
}

Json WriteFloats(const float* in, const char* const* names, size_t count) {
  Json object = Json::MakeObject();
  // The float constructor marks the value as single precision, so 0.1f is written as 0.1 and not
  // with the digits of its double.
  for (size_t i = 0; i < count; ++i) object.Set(names[i], Json(in[i]));
  return object;
}

}  // namespace detail

namespace {
const char* const kXy[] = {"x", "y"};
const char* const kXyz[] = {"x", "y", "z"};
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};
}  // namespace

Json JsonCodec<Vec2>::Write(const Vec2& v, JsonWriteContext&) {
  // Reading from &v.x as an array needs the floats to lie side by side in the order of the name
  // table; the other vectors and Colour rely on this too.
  return detail::WriteFloats(&v.x, kXy, 2);
}
void JsonCodec<Vec2>::Read(const Json& j, Vec2& v, JsonReadContext& ctx) {
  detail::ReadFloats(j, &v.x, kXy, 2, ctx);
}
Json JsonCodec<Vec3>::Write(const Vec3& v, JsonWriteContext&) {
  return detail::WriteFloats(&v.x, kXyz, 3);
}
void JsonCodec<Vec3>::Read(const Json& j, Vec3& v, JsonReadContext& ctx) {
  detail::ReadFloats(j, &v.x, kXyz, 3, ctx);
}
Json JsonCodec<Vec4>::Write(const Vec4& v, JsonWriteContext&) {
  return detail::WriteFloats(&v.x, kXyzw, 4);
}
void JsonCodec<Vec4>::Read(const Json& j, Vec4& v, JsonReadContext& ctx) {
  detail::ReadFloats(j, &v.x, kXyzw, 4, ctx);
}

Json JsonCodec<Quat>::Write(const Quat& q, JsonWriteContext&) {
  // Copied by name, since the order of a glm quaternion in memory need not be x, y, z, w.
  const float values[] = {q.x, q.y, q.z, q.w};
  return detail::WriteFloats(values, kXyzw, 4);
}
void JsonCodec<Quat>::Read(const Json& j, Quat& q, JsonReadContext& ctx) {
  // Starts from the current components, so under KeepDefault a member that is absent keeps its
  // value.
  float values[] = {q.x, q.y, q.z, q.w};
  detail::ReadFloats(j, values, kXyzw, 4, ctx);
  // The constructor takes w first, while the array holds it last.
  q = Quat(values[3], values[0], values[1], values[2]);
  // Scales to unit length: w = 2 with the rest 0 has length 2 and becomes w = 1. Huge components
  // can overflow the length to infinity, which also ends in the identity.
  const float len = glm::length(q);
  // A zero or broken quaternion would poison every transform below it.
  q = len > 1e-6f && std::isfinite(len) ? q / len : Quat(1, 0, 0, 0);
}

Json JsonCodec<Colour>::Write(const Colour& c, JsonWriteContext&) {
  return detail::WriteFloats(&c.r, kRgba, 4);
}
void JsonCodec<Colour>::Read(const Json& j, Colour& c, JsonReadContext& ctx) {
  if (j.isString()) {
    // "#rrggbb" or "#rrggbbaa" for designers.
    const std::string& s = j.StringRef();
    unsigned value = 0;
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && std::sscanf(s.c_str() + 1, "%x", &value) == 1) {
      // Six digits get an opaque alpha: "#ff8000" parses to 0xff8000 and becomes 0xff8000ff,
      // giving r = 1, g = 128/255, b = 0, a = 1.
      if (s.size() == 7) value = (value << 8) | 0xffu;
      c = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f,
           (value & 0xff) / 255.0f};
    } else {
      ctx.Error("expected a colour \"#rrggbb\"");
    }
    return;
  }
  detail::ReadFloats(j, &c.r, kRgba, 4, ctx);
}

}  // namespace engine
