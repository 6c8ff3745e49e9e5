#pragma once
// A JSON value that keeps object members in the order they were written, so records round-trip
// with their field order. Parsing and escaping are done by nlohmann-json inside Json.cpp only.
// Large objects keep an index of their members, so a lookup does not walk them all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Where a parse failed: 1-based line and column, and what was wrong.
struct JsonError {
  size_t line = 0;
  size_t column = 0;
  std::string message;
  std::string ToString() const;
};

/// One JSON value: null, bool, integer, number, string, array or ordered object.
class Json {
 public:
  enum class Type { Null, Bool, Int, Number, String, Array, Object };
  using Array = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  using Object = std::vector<Member>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : value_(b) {}
  Json(int i) : value_(static_cast<int64_t>(i)) {}
  Json(int64_t i) : value_(i) {}
  Json(unsigned i) : value_(static_cast<int64_t>(i)) {}
  /// A single-precision number: written with the shortest text that reads back as the same float.
  Json(float f) : value_(static_cast<double>(f)), singlePrecision_(true) {}
  Json(double d) : value_(d) {}
  Json(const char* s) : value_(std::string(s)) {}
  Json(std::string s) : value_(std::move(s)) {}
  Json(std::string_view s) : value_(std::string(s)) {}
  static Json MakeArray() {
    Json j;
    j.value_ = Array{};
    return j;
  }
  static Json MakeObject() {
    Json j;
    j.value_ = ObjectValue{};
    return j;
  }

  Type type() const;
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInt() const { return type() == Type::Int; }
  /// Integer or non-integer number.
  bool isNumber() const { return type() == Type::Int || type() == Type::Number; }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isObject() const { return type() == Type::Object; }

  bool AsBool(bool fallback = false) const;
  int64_t AsInt(int64_t fallback = 0) const;
  double AsNumber(double fallback = 0) const;
  /// The string, or `fallback` for any other type.
  std::string AsString(std::string fallback = {}) const;
  /// The string of a string value; empty for other types.
  const std::string& StringRef() const;

  // Objects.
  /// The member named `key`, or null when absent or not an object.
  const Json* Find(std::string_view key) const;
  Json* Find(std::string_view key);
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  /// Sets a member, replacing an existing one in place or appending a new one.
  void Set(std::string_view key, Json value);
  /// The member named `key`, created null at the end when absent; a null value becomes an object.
  Json& operator[](std::string_view key);
  const Object& members() const;

  // Arrays.
  size_t size() const;
  const Json& operator[](size_t index) const;
  Json& operator[](size_t index);
  /// Appends to an array; a null value becomes an array.
  void Push(Json value);
  const Array& items() const;
  Array& items();

  /// Compact text with no spaces, or pretty text indented by `indent` spaces.
  std::string Dump(int indent = -1) const;
  /// Containers nest at most this deep in a parsed text; deeper ones are refused before they are
  /// read, as no record or document needs them.
  static constexpr int kMaxDepth = 64;
  /// Parses `text`; on failure returns nothing and fills `error` when given.
  static std::optional<Json> Parse(std::string_view text, JsonError* error = nullptr);

  bool operator==(const Json& other) const;

 private:
  // The members in order, and from kIndexedSize members on, where each one is.
  struct ObjectValue {
    static constexpr size_t kIndexedSize = 16;
    Object members;
    std::unordered_map<std::string, size_t> index;
    const Json* Find(std::string_view key) const;
    Json& Append(std::string key, Json value);
    bool operator==(const ObjectValue& other) const { return members == other.members; }
  };
  void DumpTo(std::string& out, int indent, int depth) const;
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, ObjectValue> value_;
  bool singlePrecision_ = false;
};

}  // namespace engine
