#pragma once
// One argument of a composite format ("{0}", "{1:0.00}"): a number, a string or a bool, kept
// with its type so floats and doubles print as .NET prints them.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// A value filled into a "{n}" format item.
class FormatArg {
 public:
  template <std::integral T>
  requires(!std::is_same_v<T, bool>) FormatArg(T value) : value_(FromInteger(value)) {}
  FormatArg(bool value) : value_(value) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArg(std::string text) : value_(std::move(text)) {}
  FormatArg(std::string_view text) : value_(std::string(text)) {}

  /// The value written with a numeric format string (ignored for strings and bools); false in
  /// `ok` when the format is unusable and the general format was written instead.
  std::string ToString(std::string_view format = {}, bool* ok = nullptr) const;

 private:
  using Value = std::variant<int64_t, uint64_t, float, double, bool, std::string>;
  template <class T>
  static Value FromInteger(T value) {
    if constexpr (std::is_signed_v<T>)
      return Value(std::in_place_index<0>, static_cast<int64_t>(value));
    else
      return Value(std::in_place_index<1>, static_cast<uint64_t>(value));
  }
  Value value_;
};

}  // namespace engine
