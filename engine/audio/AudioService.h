#pragma once
// The audio of an engine: the clip catalogue (audio/clips.json), the mixers
// (audio/mixers/<name>.json), the enabled audio sources and the output device. At the start of
// every frame the device hears the voices as the last frame left them, then the playing sources
// advance by the frame's real seconds.
//
// clips.json is an object of clip name -> {"file": "audio/x.ogg", "length": seconds, "loop": b}.
// The file (OGG Vorbis or WAV) gives the length; the listed length stands only when there is no
// usable file. Samples are decoded when a device first plays the clip. A file that cannot be
// read or decoded is logged once and the clip stays silent.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Object.h"

namespace engine {

class AudioSource;

class AudioService final : public EngineService {
 public:
  /// What was played in this engine's life.
  struct Stats {
    /// Plays started (a restart counts again).
    uint64_t clipsPlayed = 0;
    /// The most sources playing at the start of one frame.
    size_t voicesPeak = 0;
  };

  static constexpr const char* kClipCatalogue = "audio/clips.json";
  /// The mixer a bare group name refers to.
  static constexpr std::string_view kDefaultMixer = "Main";

  explicit AudioService(Engine& engine);
  ~AudioService() override;

  /// The clip named `name`, loaded from the catalogue on first use; null (logged once per name)
  /// when there is none.
  const AudioClip* Clip(std::string_view name);
  /// Adds or replaces a clip made by code; the service owns it. Replacing keeps its address.
  /// With samples and no length, the length is that of the samples.
  const AudioClip* RegisterClip(AudioClip clip);
  /// The decoded samples of a clip of this service, decoded on first use; null (logged once)
  /// when its file cannot be read or decoded.
  std::shared_ptr<const ClipSamples> Samples(const AudioClip& clip);

  /// The mixer `name`, read from audio/mixers/<name>.json on first use; null (logged once) when
  /// it cannot be read.
  AudioMixer* Mixer(std::string_view name);
  /// A group by "<mixer>/<group>", or by group name in the mixer "Main"; null (logged once).
  AudioMixerGroup* FindGroup(std::string_view path);

  /// Replaces the output device (the memory device by default); one that fails to open is
  /// logged and the current one kept. The new device picks up the voices where they stand.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }

  /// Every playing source on an active node, as the device should hear it.
  const std::vector<AudioVoice>& ActiveVoices();
  /// Enabled sources on active nodes, playing or not.
  size_t sourceCount() const;
  const Stats& stats() const { return stats_; }

  /// Pumps the device with the voices as they stand, then advances every playing source by
  /// `realSeconds`. The frame loop calls this at the start of every frame.
  void Step(double realSeconds);

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void LoadCatalogue();
  bool FirstReport(std::string_view what, std::string_view name);
  /// Counts a play and gives it a new play id.
  uint64_t NotePlay();
  /// A new play id for a seek, without counting a play.
  uint64_t NextPlayId() { return ++lastPlayId_; }

  Engine& engine_;
  int system_ = 0;
  double lastRealTime_ = 0;
  bool catalogueLoaded_ = false;
  struct CatalogueEntry {
    std::string file;
    float length = 0;
    bool loop = false;
    template <class V>
    void VisitFields(V& v) {
      v("file", file);
      v("length", length);
      v("loop", loop);
    }
  };
  std::map<std::string, CatalogueEntry, std::less<>> catalogue_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
  std::vector<Ref<AudioSource>> sources_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioVoice> voices_;
  Stats stats_;
  uint64_t lastPlayId_ = 0;
  /// Clips whose decoding was tried; a failure is not tried again.
  std::set<std::string, std::less<>> decodeTried_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
