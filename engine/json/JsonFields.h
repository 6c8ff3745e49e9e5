#pragma once
// Reading and writing records as JSON through their field lists. A record type lists its fields
// once:
//
//   template <class V> void VisitFields(V& v) { v("money", money); v("energy", energy); }
//
// and JsonWrite/JsonRead turn it into an object with the members in that order. Reading has two
// conventions: a missing member reads as the zero of its type (saved records), or keeps the value
// the field already has (designer assets and run-time documents).
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Json.h"

namespace engine {

enum class MissingMember { Zero, KeepDefault };

/// State of one read: the convention, where in the document it is, errors found, work deferred.
class JsonReadContext {
 public:
  explicit JsonReadContext(MissingMember convention = MissingMember::Zero, std::string sourceName = {})
      : missing(convention), source(std::move(sourceName)) {}

  MissingMember missing;
  /// File or record being read, named in every error.
  std::string source;
  std::vector<std::string> errors;
  /// Work to run once the whole document has been read (references between objects).
  std::vector<std::function<void()>> deferred;
  /// Owner-specific state for codecs that need it (the scene loader puts its resolver here).
  void* user = nullptr;

  /// Records an error at the current place: "source at /path: message".
  void Error(const std::string& message);
  /// Records an error at a place noted earlier with Where().
  void ErrorAt(const std::string& where, const std::string& message);
  /// The current place as a JSON pointer ("/nodes/2/components/0").
  std::string Where() const;
  void Push(std::string segment) { path_.push_back(std::move(segment)); }
  void Pop() { path_.pop_back(); }
  /// Runs the deferred work in order and clears it.
  void RunDeferred();

 private:
  std::vector<std::string> path_;
};

/// State of one write; codecs that write references read `user`.
struct JsonWriteContext {
  void* user = nullptr;
};

/// Conversion of one field type. Specialise for new types; records with VisitFields, enums,
/// vectors and maps are handled generically.
template <class T, class Enable = void>
struct JsonCodec;

/// A visitor that only names fields: used to detect VisitFields.
struct JsonProbeVisitor {
  template <class F>
  void operator()(const char*, F&) {}
};

/// A visitor that lists field names.
struct JsonFieldNameCollector {
  std::vector<std::string> names;
  template <class F>
  void operator()(const char* name, F&) {
    names.emplace_back(name);
  }
};

template <class T>
concept HasVisitFields = requires(T& t, JsonProbeVisitor& v) {
  t.VisitFields(v);
};

/// Sets a field to the zero of its type, recursively for records.
template <class T>
void ZeroField(T& field);

template <class T>
Json JsonWriteValue(const T& value, JsonWriteContext& ctx) {
  return JsonCodec<T>::Write(value, ctx);
}

template <class T>
void JsonReadValue(const Json& json, T& value, JsonReadContext& ctx) {
  JsonCodec<T>::Read(json, value, ctx);
}

// ---- records -------------------------------------------------------------------------------

struct JsonFieldWriter {
  Json& object;
  JsonWriteContext& ctx;
  template <class F>
  void operator()(const char* name, F& field) {
    object.Set(name, JsonCodec<std::remove_const_t<F>>::Write(field, ctx));
  }
};

struct JsonFieldReader {
  const Json& object;
  JsonReadContext& ctx;
  template <class F>
  void operator()(const char* name, F& field) {
    const Json* member = object.Find(name);
    if (!member) {
      if (ctx.missing == MissingMember::Zero) ZeroField(field);
      return;
    }
    ctx.Push(name);
    JsonCodec<F>::Read(*member, field, ctx);
    ctx.Pop();
  }
};

struct JsonFieldZeroer {
  template <class F>
  void operator()(const char*, F& field) {
    ZeroField(field);
  }
};

template <class T>
void ZeroField(T& field) {
  if constexpr (HasVisitFields<T>) {
    JsonFieldZeroer z;
    field.VisitFields(z);
  } else {
    field = T{};
  }
}

template <HasVisitFields T>
struct JsonCodec<T> {
  static Json Write(const T& value, JsonWriteContext& ctx) {
    Json object = Json::MakeObject();
    JsonFieldWriter writer{object, ctx};
    const_cast<T&>(value).VisitFields(writer);
    return object;
  }
  static void Read(const Json& json, T& value, JsonReadContext& ctx) {
    if (!json.isObject()) {
      ctx.Error("expected an object");
      if (ctx.missing == MissingMember::Zero) ZeroField(value);
      return;
    }
    JsonFieldReader reader{json, ctx};
    value.VisitFields(reader);
  }
};

/// The record as a JSON object in field order.
template <class T>
Json ToJson(const T& record) {
  JsonWriteContext ctx;
  return JsonCodec<T>::Write(record, ctx);
}

/// Reads `json` into `record` with the given convention; returns false when anything was wrong.
template <class T>
bool FromJson(const Json& json, T& record, MissingMember missing = MissingMember::Zero, std::string source = {},
              std::vector<std::string>* errors = nullptr) {
  JsonReadContext ctx(missing, std::move(source));
  JsonCodec<T>::Read(json, record, ctx);
  ctx.RunDeferred();
  if (errors) *errors = ctx.errors;
  return ctx.errors.empty();
}

/// Parses `text` and reads it into `record`; unparseable text leaves the record untouched.
template <class T>
bool FromJsonText(std::string_view text, T& record, MissingMember missing = MissingMember::Zero,
                  std::string source = {}, std::vector<std::string>* errors = nullptr) {
  JsonError error;
  auto json = Json::Parse(text, &error);
  if (!json) {
    if (errors) *errors = {source + ": " + error.ToString()};
    return false;
  }
  return FromJson(*json, record, missing, std::move(source), errors);
}

// ---- scalars ---------------------------------------------------------------------------------

template <>
struct JsonCodec<bool> {
  static Json Write(bool v, JsonWriteContext&) { return Json(v); }
  static void Read(const Json& j, bool& v, JsonReadContext& ctx) {
    if (j.isBool())
      v = j.AsBool();
    else if (j.isInt())
      v = j.AsInt() != 0;
    else
      ctx.Error("expected true or false");
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Json Write(T v, JsonWriteContext&) { return Json(static_cast<int64_t>(v)); }
  static void Read(const Json& j, T& v, JsonReadContext& ctx) {
    if (!j.isNumber()) {
      if (!j.isNull()) ctx.Error("expected an integer");
      v = 0;
      return;
    }
    const double d = j.AsNumber();
    if (!j.isInt() && (!std::isfinite(d) || d != std::floor(d))) {
      ctx.Error("expected an integer");
      v = 0;
      return;
    }
    using Limits = std::numeric_limits<T>;
    // Past the field's range the value saturates (logged): a huge count stays huge for the
    // record's own checks, instead of turning into 0 or wrapping around.
    if (!j.isInt()) {
      if (d < static_cast<double>(Limits::min()) || d >= static_cast<double>(Limits::max())) {
        if (d > static_cast<double>(Limits::max()) || d < static_cast<double>(Limits::min()))
          ctx.Error("integer out of range");
        v = d < 0 ? Limits::min() : Limits::max();
        return;
      }
      v = static_cast<T>(d);
      return;
    }
    const int64_t i = j.AsInt();
    if (i < 0 && (!std::is_signed_v<T> || i < static_cast<int64_t>(Limits::min()))) {
      ctx.Error("integer out of range");
      v = Limits::min();
      return;
    }
    if (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) {
      ctx.Error("integer out of range");
      v = Limits::max();
      return;
    }
    v = static_cast<T>(i);
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Json Write(T v, JsonWriteContext&) { return Json(v); }
  static void Read(const Json& j, T& v, JsonReadContext& ctx) {
    if (!j.isNumber()) {
      if (!j.isNull()) ctx.Error("expected a number");
      v = 0;
      return;
    }
    const double d = j.AsNumber();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      ctx.Error("number out of range");
      v = 0;
      return;
    }
    v = static_cast<T>(d);
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json Write(T v, JsonWriteContext&) { return Json(static_cast<int64_t>(v)); }
  static void Read(const Json& j, T& v, JsonReadContext& ctx) {
    std::underlying_type_t<T> raw{};
    JsonCodec<std::underlying_type_t<T>>::Read(j, raw, ctx);
    v = static_cast<T>(raw);
  }
};

template <>
struct JsonCodec<std::string> {
  static Json Write(const std::string& v, JsonWriteContext&) { return Json(v); }
  static void Read(const Json& j, std::string& v, JsonReadContext& ctx) {
    if (j.isString())
      v = j.StringRef();
    else {
      if (!j.isNull()) ctx.Error("expected a string");
      v.clear();
    }
  }
};

// ---- containers ------------------------------------------------------------------------------

template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
  static Json Write(const std::vector<T, A>& v, JsonWriteContext& ctx) {
    Json array = Json::MakeArray();
    for (const auto& item : v) array.Push(JsonCodec<T>::Write(item, ctx));
    return array;
  }
  static void Read(const Json& j, std::vector<T, A>& v, JsonReadContext& ctx) {
    v.clear();
    if (!j.isArray()) {
      if (!j.isNull()) ctx.Error("expected an array");
      return;
    }
    // Elements start from their defaults, as a new element in an editor list would, and are
    // read in place: deferred reference fixups keep their addresses.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.Push(std::to_string(i));
      JsonCodec<T>::Read(j[i], v[i], ctx);
      ctx.Pop();
    }
  }
};

template <class T>
struct JsonCodec<std::map<std::string, T>> {
  static Json Write(const std::map<std::string, T>& v, JsonWriteContext& ctx) {
    Json object = Json::MakeObject();
    for (const auto& [k, item] : v) object.Set(k, JsonCodec<T>::Write(item, ctx));
    return object;
  }
  static void Read(const Json& j, std::map<std::string, T>& v, JsonReadContext& ctx) {
    v.clear();
    if (!j.isObject()) {
      if (!j.isNull()) ctx.Error("expected an object");
      return;
    }
    for (const auto& [k, item] : j.members()) {
      ctx.Push(k);
      JsonCodec<T>::Read(item, v[k], ctx);
      ctx.Pop();
    }
  }
};

// ---- math types: written as {"x":..}; arrays [x, y, z] are accepted when reading ------------

namespace detail {
void ReadFloats(const Json& j, float* out, const char* const* names, size_t count, JsonReadContext& ctx);
Json WriteFloats(const float* in, const char* const* names, size_t count);
}  // namespace detail

template <>
struct JsonCodec<Vec2> {
  static Json Write(const Vec2& v, JsonWriteContext&);
  static void Read(const Json& j, Vec2& v, JsonReadContext& ctx);
};
template <>
struct JsonCodec<Vec3> {
  static Json Write(const Vec3& v, JsonWriteContext&);
  static void Read(const Json& j, Vec3& v, JsonReadContext& ctx);
};
template <>
struct JsonCodec<Vec4> {
  static Json Write(const Vec4& v, JsonWriteContext&);
  static void Read(const Json& j, Vec4& v, JsonReadContext& ctx);
};
template <>
struct JsonCodec<Quat> {
  static Json Write(const Quat& v, JsonWriteContext&);
  static void Read(const Json& j, Quat& v, JsonReadContext& ctx);
};
template <>
struct JsonCodec<Colour> {
  static Json Write(const Colour& v, JsonWriteContext&);
  static void Read(const Json& j, Colour& v, JsonReadContext& ctx);
};

}  // namespace engine
