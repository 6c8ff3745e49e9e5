#pragma once
// Registers the audio player's component type, so its template can name it.

namespace Tern_Library::Audio {

void RegisterAudioComponents();

}  // namespace Tern_Library::Audio
