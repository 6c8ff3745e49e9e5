/*
 * Turns the per-frame list of voices into mixer commands by comparing it with sent_, the record of
 * what the mixer was last told. Known voices are updated if something changed, missing ones are
 * stopped, and new ones are started last under a fresh key.
 */
#include "engine/audio/MixingAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"

namespace engine {

void MixingAudioDevice::Pump(AudioService& service, const std::vector<AudioVoice>& voices, double seconds) {
  if (!mixing()) {
    sent_.clear();
    return;
  }
  for (auto& s : sent_) s.seen = false;
  started_.clear();
  for (const AudioVoice& v : voices) {
    auto it = std::find_if(sent_.begin(), sent_.end(),
                           [&](const Sent& s) { return s.sourceId == v.sourceId && s.playId == v.playId; });
    if (it == sent_.end()) {
      started_.push_back(&v);
      continue;
    }
    it->seen = true;
    if (it->gain == v.gain && it->pitch == v.pitch && it->loop == v.loop) continue;
    it->gain = v.gain;
    it->pitch = v.pitch;
    it->loop = v.loop;
    commands_.push_back(MixerCommand::Update(it->key, v.gain, v.pitch, v.loop));
  }
  for (const Sent& s : sent_)
    if (!s.seen) commands_.push_back(MixerCommand::Stop(s.key));
  std::erase_if(sent_, [](const Sent& s) { return !s.seen; });

  // Play ids grow with each play, so this restores play order for OnStarted.
  std::sort(started_.begin(), started_.end(),
            [](const AudioVoice* a, const AudioVoice* b) { return a->playId < b->playId; });
  for (const AudioVoice* v : started_) {
    const uint64_t key = nextKey_++;
    sent_.push_back({key, v->sourceId, v->playId, v->gain, v->pitch, v->loop, true});
    // A clip that cannot be decoded stays tracked, silent, so it is not tried again every frame.
    auto samples = v->clip ? service.Samples(*v->clip) : nullptr;
    if (samples) {
      // A source at 0.5 s in a 22050 Hz clip starts at frame 11025.
      const double startFrame = v->time * samples->frequency;
      commands_.push_back(MixerCommand::Start(key, std::move(samples), startFrame, v->gain, v->pitch, v->loop));
    }
    OnStarted(*v);
  }
  Submit(commands_, seconds);
  commands_.clear();
}

}  // namespace engine
