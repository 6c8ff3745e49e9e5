#pragma once
// .NET composite formatting under en-US: "{index[,alignment][:format]}" items filled from an
// argument list, "{{" and "}}" for literal braces.
#include <span>
#include <string>
#include <string_view>

#include "engine/locale/FormatArg.h"

namespace engine {

/// Fills the format items of a pattern such as "Price: {0:C2}" or "{0:00}:{1:00}".
class CompositeFormat {
 public:
  /// The pattern with its items filled. A malformed item, a lone brace or an item with no
  /// argument is kept as written, and the first such problem is described in `error`.
  static std::string Apply(std::string_view pattern, std::span<const FormatArg> args, std::string* error = nullptr);
};

}  // namespace engine
