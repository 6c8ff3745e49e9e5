/*
 * Holds an event parameter's name with a value that is text, a 64-bit integer or a double, chosen
 * by the constructor that matches the argument.
 */
#pragma once
// One named parameter of an analytics event: text or a number.
#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  AnalyticsParameter(std::string n, std::string text) : name(std::move(n)), value(std::move(text)) {}
  AnalyticsParameter(std::string n, const char* text) : name(std::move(n)), value(std::string(text)) {}
  AnalyticsParameter(std::string n, int64_t number) : name(std::move(n)), value(number) {}
  // Without this overload a plain int would be ambiguous, as it converts equally well to int64_t
  // and double.
  AnalyticsParameter(std::string n, int number) : name(std::move(n)), value(int64_t{number}) {}
  AnalyticsParameter(std::string n, double number) : name(std::move(n)), value(number) {}
};

}  // namespace sdk
