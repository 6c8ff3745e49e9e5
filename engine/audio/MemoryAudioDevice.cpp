/*
 * Renders the game's voices into a growing stereo buffer while a recording runs. Pump in the base
 * class calls OnStarted for each new voice and then Submit, so a clip is noted at the frame where
 * its first samples will land. Recording ends by itself when the buffer reaches maxFrames_.
 */
#include "engine/audio/MemoryAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

MemoryAudioDevice::MemoryAudioDevice(int rate) : mixer_(rate) {}

bool MemoryAudioDevice::Open() {
  open_ = true;
  return true;
}

void MemoryAudioDevice::Close() {
  StopRecording();
  open_ = false;
}

void MemoryAudioDevice::StartRecording(double maxSeconds) {
  // A fresh mixer drops leftover voices, and ForgetVoices makes the next Pump start the current
  // ones in it; one without the other would leave the two out of step.
  mixer_ = VoiceMixer(mixer_.outputRate());
  ForgetVoices();
  recorded_.clear();
  heard_.clear();
  carry_ = 0;
  maxFrames_ = maxSeconds > 0 ? static_cast<size_t>(maxSeconds * rate()) : 0;
  recording_ = true;
}

void MemoryAudioDevice::StopRecording() {
  recording_ = false;
}

void MemoryAudioDevice::OnStarted(const AudioVoice& voice) {
  heard_.push_back({voice.clip ? voice.clip->name : std::string(), recordedFrames()});
}

void MemoryAudioDevice::Submit(std::vector<MixerCommand>& commands, double seconds) {
  for (const auto& c : commands) mixer_.Apply(c);
  if (!(seconds > 0)) return;
  const double exact = seconds * rate() + carry_;
  // Frame times summed in floating point land a hair short of whole sample counts.
  auto frames = static_cast<size_t>(std::floor(exact + 1e-6));
  // At 44100 Hz, 1/64 s is 689.0625 frames: 689 are rendered and 0.0625 carries over, adding one
  // frame after 16 such calls.
  carry_ = exact - static_cast<double>(frames);
  frames = std::min(frames, maxFrames_ - recordedFrames());
  const size_t at = recorded_.size();
  recorded_.resize(at + frames * VoiceMixer::kChannels);
  mixer_.Render(recorded_.data() + at, frames);
  if (recordedFrames() >= maxFrames_) StopRecording();
}

}  // namespace engine
