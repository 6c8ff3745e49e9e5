/*
 * Turns the stored value into text by its type: strings are copied and bools become "True" or
 * "False" whatever the format, while numbers go to NumberFormat.
 */
#include "engine/locale/FormatArg.h"

#include "engine/locale/NumberFormat.h"

namespace engine {

std::string FormatArg::ToString(std::string_view format, bool* ok) const {
  // Set first, because the string and bool branches do not touch it.
  if (ok) *ok = true;
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>)
          return v;
        else if constexpr (std::is_same_v<V, bool>)
          return v ? "True" : "False";
        else
          return NumberFormat::Format(v, format, ok);
      },
      value_);
}

}  // namespace engine
