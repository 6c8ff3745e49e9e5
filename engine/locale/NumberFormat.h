#pragma once
// Numbers as text under the en-US culture, with .NET numeric format strings: standard ones
// ("C2", "N0", "F2", "D2", "G") and custom ones ("0.00", "00", "#,##0.##", "0%", "'x'0;(0)").
//
// Rounding follows .NET's custom-format rule for every fixed-decimal format: a double is first
// taken to 15 significant digits (a float to 7), then rounded half away from zero, so 0.1 + 0.2
// with "0.00" is "0.30" and 2.675f with "0.00" is "2.68". Integers are exact. The general format
// without a precision is the shortest text that reads back as the same value ("12.5", "0.3",
// "1E-05"). A value that rounds to zero carries no minus sign.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Any built-in number type but bool.
template <class T>
concept FormatNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

/// en-US number formatting helpers; stateless, usable without any service.
class NumberFormat {
 public:
  /// `value` formatted with a .NET numeric format string; empty means the general format.
  /// An unusable format writes the general format and reports false through `ok`.
  static std::string Format(double value, std::string_view format = {}, bool* ok = nullptr);
  static std::string Format(float value, std::string_view format = {}, bool* ok = nullptr);
  static std::string Format(int64_t value, std::string_view format = {}, bool* ok = nullptr);
  static std::string Format(uint64_t value, std::string_view format = {}, bool* ok = nullptr);
  template <std::integral T>
  requires(!std::is_same_v<T, bool>) static std::string
      Format(T value, std::string_view format = {}, bool* ok = nullptr) {
    if constexpr (std::is_signed_v<T>)
      return Format(static_cast<int64_t>(value), format, ok);
    else
      return Format(static_cast<uint64_t>(value), format, ok);
  }

  /// The general format: what .NET's ToString() writes.
  template <FormatNumber T>
  static std::string General(T value) {
    return Format(value);
  }
  /// "0.00": two decimals, no grouping ("12.50").
  template <FormatNumber T>
  static std::string TwoDecimals(T value) {
    return Format(value, "0.00");
  }
  /// "C<decimals>": "$1,234.50", negative "-$1,234.50".
  template <FormatNumber T>
  static std::string Currency(T value, int decimals = 2) {
    return Format(value, "C" + std::to_string(decimals));
  }
  /// "N<decimals>": grouped thousands ("1,234" for N0, "1,234.50" for N2).
  template <FormatNumber T>
  static std::string Grouped(T value, int decimals) {
    return Format(value, "N" + std::to_string(decimals));
  }
  /// "00": at least two integer digits ("05", "12", "123").
  template <FormatNumber T>
  static std::string TwoDigits(T value) {
    return Format(value, "00");
  }
};

}  // namespace engine
