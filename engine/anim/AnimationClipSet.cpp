/*
 * Builds a clip list from parsed JSON and looks clips up by linear search, the same search Read
 * uses to keep names unique.
 */
#include "engine/anim/AnimationClipSet.h"

#include "engine/json/JsonFields.h"

namespace engine {

// The pointer aims into `clips`, so changing that vector can leave it dangling.
const AnimationClip* AnimationClipSet::Find(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void AnimationClipSet::Read(const Json& document, JsonReadContext& ctx) {
  const Json* list = document.Find("clips");
  if (!list) return;
  ctx.Push("clips");
  if (!list->isArray()) {
    ctx.Error("expected an array");
  } else {
    for (size_t i = 0; i < list->size(); ++i) {
      ctx.Push(std::to_string(i));
      AnimationClip clip = AnimationClip::Read((*list)[i], ctx);
      if (!clip.name.empty()) {
        // Of clips named "open", "shut", "open", the first stays and the last is reported at index
        // 2.
        if (Find(clip.name))
          ctx.Error("a second clip named \"" + clip.name + "\"");
        else
          clips.push_back(std::move(clip));
      }
      ctx.Pop();
    }
  }
  ctx.Pop();
}

}  // namespace engine
