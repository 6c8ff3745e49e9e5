/*
 * Copies the service's active voices on each pump while open, and counts those pumps.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioService.h"

namespace engine {

void NullAudioDevice::Pump(AudioService& service) {
  if (!open_) return;
  lastVoices_ = service.ActiveVoices();
  ++framesPumped_;
}

}  // namespace engine
