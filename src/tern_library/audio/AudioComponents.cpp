/*
 * Enters AudioPlayer in the global component registry; this has to happen before
 * AudioPlayer::Setup instantiates the template that names it.
 */
#include "src/tern_library/audio/AudioComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "src/tern_library/audio/AudioPlayer.h"

namespace Tern_Library::Audio {

void RegisterAudioComponents() {
  engine::ComponentRegistry::Global().Register<AudioPlayer>("AudioPlayer", engine::ExecutionOrder::kDefault);
}

}  // namespace Tern_Library::Audio
