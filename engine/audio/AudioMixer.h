#pragma once
// A mixer: a tree of groups, each with a volume in decibels, and exposed parameters ("V_MUSIC")
// that set a group's volume by name. -80 dB is silence; the range ends at +20 dB.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;
class Json;

/// One group of a mixer; sources routed to it are attenuated by it and all its parents.
struct AudioMixerGroup {
  std::string name;
  /// "<mixer>/<group>", how sources name it.
  std::string path;
  AudioMixer* mixer = nullptr;
  const AudioMixerGroup* parent = nullptr;
  float volumeDb = 0;
  /// The volume from the mixer's file, restored by ClearFloat.
  float defaultVolumeDb = 0;
};

class AudioMixer {
 public:
  static constexpr float kSilenceDb = -80;
  static constexpr float kMaxDb = 20;

  /// Linear gain of a level in decibels; -80 dB and below is 0.
  static float DbToLinear(float db);
  /// Level in decibels of a linear gain; 0 (and anything at or below 0.0001) is -80 dB.
  static float LinearToDb(float linear);

  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  /// Reads {"groups": [{"name", "parent", "volume"}], "exposed": [{"name", "group"}]}; entries
  /// that do not fit are logged and skipped. False when anything was wrong.
  bool Load(const Json& document, std::string_view source);
  /// Adds a group under `parent` (empty: a root). Null (logged) when the name is taken or the
  /// parent unknown; a parent must exist before its children, so the groups form a tree.
  AudioMixerGroup* AddGroup(std::string_view name, std::string_view parent = {}, float volumeDb = 0);
  /// Exposes the volume of `group` as the parameter `parameter`; false (logged) when the group
  /// is unknown or the name taken.
  bool Expose(std::string_view parameter, std::string_view group);

  AudioMixerGroup* FindGroup(std::string_view name);
  const AudioMixerGroup* FindGroup(std::string_view name) const;
  std::vector<std::string> exposedParameters() const;

  /// Sets an exposed parameter in decibels, clamped to [-80, 20]. False (logged) for an unknown
  /// parameter or a value that is not a number.
  bool SetFloat(std::string_view parameter, float db);
  /// Reads an exposed parameter; false when there is none by that name.
  bool GetFloat(std::string_view parameter, float& db) const;
  /// Returns an exposed parameter to the level of the mixer's file.
  bool ClearFloat(std::string_view parameter);

  /// The linear gain of a group: the product of its own and its parents' levels.
  float EffectiveGain(const AudioMixerGroup& group) const;

 private:
  std::string name_;
  std::deque<AudioMixerGroup> groups_;  // deque: groups keep their addresses as more are added
  std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
};

}  // namespace engine
