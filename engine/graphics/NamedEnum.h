#pragma once
// JSON reading and writing of enumerations by name, so designers write "box" rather than 0.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/JsonFields.h"

namespace engine {

/// True when two names are equal ignoring ASCII case.
bool NameEquals(std::string_view a, std::string_view b);

/// The codec of an enumeration with names `T::names()` in value order (values 0..n-1). Reads a
/// name in any case or a valid index; anything else is an error naming the choices.
template <class T, size_t N>
struct NamedEnumCodec {
  static Json Write(T v, const std::array<const char*, N>& names) {
    const auto i = static_cast<size_t>(v);
    return i < N ? Json(names[i]) : Json(static_cast<int64_t>(i));
  }
  static void Read(const Json& j, T& v, JsonReadContext& ctx, const std::array<const char*, N>& names) {
    if (j.isString()) {
      for (size_t i = 0; i < N; ++i)
        if (NameEquals(j.StringRef(), names[i])) {
          v = static_cast<T>(i);
          return;
        }
    } else if (j.isInt() && j.AsInt() >= 0 && static_cast<size_t>(j.AsInt()) < N) {
      v = static_cast<T>(j.AsInt());
      return;
    }
    std::string choices;
    for (size_t i = 0; i < N; ++i) choices += (i ? ", " : "") + std::string(names[i]);
    ctx.Error("expected one of " + choices);
  }
};

}  // namespace engine
