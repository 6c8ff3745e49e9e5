#pragma once
// The audio of an engine: the clip catalogue (audio/clips.json), the mixers
// (audio/mixers/<name>.json), the enabled audio sources and the output device. At the start of
// every frame it advances the playing sources by the frame's real seconds, then lets the device
// read the voices.
//
// clips.json is an object of clip name -> {"file": "audio/x.wav", "length": seconds, "loop": b}.
// When the WAV file is there its header gives the length; otherwise the listed length is used.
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
  static constexpr const char* kClipCatalogue = "audio/clips.json";
  /// The mixer a bare group name refers to.
  static constexpr std::string_view kDefaultMixer = "Main";

  explicit AudioService(Engine& engine);
  ~AudioService() override;

  /// The clip named `name`, loaded from the catalogue on first use; null (logged once per name)
  /// when there is none.
  const AudioClip* Clip(std::string_view name);
  /// Adds or replaces a clip made by code; the service owns it. Replacing keeps its address.
  const AudioClip* RegisterClip(AudioClip clip);

  /// The mixer `name`, read from audio/mixers/<name>.json on first use; null (logged once) when
  /// it cannot be read.
  AudioMixer* Mixer(std::string_view name);
  /// A group by "<mixer>/<group>", or by group name in the mixer "Main"; null (logged once).
  AudioMixerGroup* FindGroup(std::string_view path);

  /// Replaces the output device; one that fails to open is logged and the null device kept.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }

  /// Every playing source on an active node, as the device should hear it.
  std::vector<AudioVoice> ActiveVoices();
  /// Enabled sources on active nodes, playing or not.
  size_t sourceCount() const;

  /// Advances every playing source by `realSeconds` and pumps the device. The frame loop calls
  /// this at the start of every frame.
  void Step(double realSeconds);

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void LoadCatalogue();
  bool FirstReport(std::string_view what, std::string_view name);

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
  std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
