/*
 * Opens an SDL audio device and fills the buffers it asks for with mixed voices. Submit appends
 * commands to queue_; on the audio thread Callback turns a byte count into frames, and Fill takes
 * the queue, applies it in order and renders. device_ doubles as the open flag, so repeated Open
 * or Close calls do nothing.
 */
#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

bool SdlAudioDevice::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning("no sound: SDL audio cannot start ({})", SDL_GetError());
    return false;
  }
  // Must exist before the device starts, since Fill uses mixer_ without a null check.
  mixer_ = std::make_unique<VoiceMixer>(kRate);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = VoiceMixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No format changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    LogWarning("no sound: no SDL audio device ({})", SDL_GetError());
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  LogInfo("sound through SDL's {} driver: {} Hz, {} frames a buffer", driver_, have.freq, have.samples);
  // SDL opens devices paused, so the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (!device_) return;
  // Returns once the callback has finished; the audio thread is gone after it.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  driver_.clear();
  mixer_.reset();
  applying_.clear();
  std::lock_guard lock(queueMutex_);
  queue_.clear();
}

void SdlAudioDevice::Submit(std::vector<MixerCommand>& commands, double) {
  if (commands.empty()) return;
  std::lock_guard lock(queueMutex_);
  for (auto& c : commands) queue_.push_back(std::move(c));
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  // With stereo floats, 8192 bytes / (4 * 2) gives 1024 frames.
  const auto frames = static_cast<size_t>(std::max(bytes, 0)) / (sizeof(float) * VoiceMixer::kChannels);
  static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Fill(float* out, size_t frames) {
  {
    std::unique_lock lock(queueMutex_, std::try_to_lock);
    // The emptied vector goes back to the main thread, so neither side allocates once warm.
    if (lock.owns_lock()) applying_.swap(queue_);
  }
  for (const auto& c : applying_) mixer_->Apply(c);
  // Must be empty before the next swap, or commands already applied would go back into queue_ and
  // run again.
  applying_.clear();
  mixer_->Render(out, frames);
  for (size_t i = 0; i < frames * VoiceMixer::kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
