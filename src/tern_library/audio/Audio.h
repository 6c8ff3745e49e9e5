#pragma once
// One voice of the audio player: an audio source on the player's node, the pending end of its
// play and its fade-out.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Tern_Library::Audio {

struct Audio {
  engine::Ref<engine::AudioSource> source;
  /// The end-of-play call of a play that does not loop; empty otherwise.
  engine::RoutineHandle corou;
  bool isFadingOut = false;
  /// The running fade-out, killed when the voice is stopped by other means.
  engine::TweenHandle fade;

  /// The name of the clip now set on the source; empty when none.
  std::string NameClip() const {
    const engine::AudioSource* s = source.get();
    return s ? s->clipName : std::string();
  }
};

}  // namespace Tern_Library::Audio
