#pragma once
// The clips of one animation asset, found by name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationClipSet {
 public:
  std::vector<AnimationClip> clips;

  /// The clip named `name`, or null.
  const AnimationClip* Find(std::string_view name) const;
  /// Reads the "clips" array of `document` into this set; clips without a name or with a name
  /// already taken are recorded in `ctx` and left out.
  void Read(const Json& document, JsonReadContext& ctx);
};

}  // namespace engine
