#pragma once
// The channels of the audio player: the asset "Audio setting". Each channel names the engine
// mixer and group its voices are routed to, and whether leaving a scene silences it. The mixer
// exposes the channel's volume as "V_" + its name, in decibels.
#include <string>
#include <vector>

namespace Tern_Library::Audio {

struct Audio;

class AudioSetting {
 public:
  static constexpr const char* AssetName = "Audio setting";

  struct AudioType {
    std::string name;
    /// Stop its sounds when a scene is left.
    bool isDestroyOnLoad = false;
    /// The engine mixer ("Main") and its group ("MUSIC").
    std::string audioMixer;
    std::string audioMixerGroup;
    /// The voices now playing in it (owned by the audio player).
    std::vector<Audio*> listCurrentAud;

    template <class V>
    void VisitFields(V& v) {
      v("name", name);
      v("isDestroyOnLoad", isDestroyOnLoad);
      v("audioMixer", audioMixer);
      v("audioMixerGroup", audioMixerGroup);
    }
  };

  std::vector<AudioType> listAudioTypes;

  /// The first channel named `typeName`; null when there is none.
  AudioType* GetAudioType(const std::string& typeName) {
    for (auto& t : listAudioTypes)
      if (t.name == typeName) return &t;
    return nullptr;
  }

  template <class V>
  void VisitFields(V& v) {
    v("listAudioTypes", listAudioTypes);
  }
};

}  // namespace Tern_Library::Audio
