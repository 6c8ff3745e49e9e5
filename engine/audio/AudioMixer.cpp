/*
 * Builds a mixer from JSON as a tree of groups and turns a group's decibel level into a linear
 * gain. Load adds the groups in document order and the exposed parameters after them, since Expose
 * must find its group already there. Parameters point straight at groups, so SetFloat, GetFloat
 * and ClearFloat work on the same volumeDb that EffectiveGain multiplies up the parent chain; no
 * gain is cached, so a change counts from the next call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"

namespace engine {

namespace {

struct GroupEntry {
  std::string name;
  std::string parent;
  // A missing "volume" keeps this 0, which is 0 dB: the group passes sound unchanged.
  float volume = 0;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("parent", parent);
    v("volume", volume);
  }
};

struct ExposedEntry {
  std::string name;
  std::string group;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("group", group);
  }
};

struct MixerDocument {
  std::vector<GroupEntry> groups;
  std::vector<ExposedEntry> exposed;
  template <class V>
  void VisitFields(V& v) {
    v("groups", groups);
    v("exposed", exposed);
  }
};

// std::clamp hands NaN back unchanged, so callers keep it out beforehand; -100 becomes -80 and 35
// becomes 20.
float ClampDb(float db) {
  return std::clamp(db, AudioMixer::kSilenceDb, AudioMixer::kMaxDb);
}

}  // namespace

float AudioMixer::DbToLinear(float db) {
  if (!(db > kSilenceDb)) return 0;  // also NaN
  // 20 dB is a factor of ten: -20 gives 0.1, 0 gives 1, and the cap of 20 gives 10.
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
  if (!(linear > 0.0001f)) return kSilenceDb;
  return ClampDb(20.0f * std::log10(linear));
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

bool AudioMixer::Load(const Json& document, std::string_view source) {
  MixerDocument doc;
  std::vector<std::string> errors;
  bool ok = FromJson(document, doc, MissingMember::KeepDefault, std::string(source), &errors);
  for (const auto& e : errors) LogError("{}", e);
  // The call stands before "&& ok" so that one bad entry does not keep the later ones from being
  // added.
  for (const auto& g : doc.groups) ok = AddGroup(g.name, g.parent, g.volume) && ok;
  for (const auto& e : doc.exposed) ok = Expose(e.name, e.group) && ok;
  return ok;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string_view name, std::string_view parent, float volumeDb) {
  // The slash separates mixer from group in a path, so a group name cannot contain one.
  if (name.empty() || name.find('/') != std::string_view::npos) {
    LogError("mixer {}: unusable group name \"{}\"", name_, name);
    return nullptr;
  }
  if (FindGroup(name)) {
    LogError("mixer {}: group \"{}\" defined twice", name_, name);
    return nullptr;
  }
  const AudioMixerGroup* parentGroup = nullptr;
  if (!parent.empty()) {
    parentGroup = FindGroup(parent);
    if (!parentGroup) {
      LogError("mixer {}: group \"{}\" has an unknown parent \"{}\"", name_, name, parent);
      return nullptr;
    }
  }
  if (!std::isfinite(volumeDb)) volumeDb = 0;
  AudioMixerGroup& g = groups_.emplace_back();
  g.name = std::string(name);
  g.path = name_ + "/" + g.name;
  g.mixer = this;
  g.parent = parentGroup;
  g.volumeDb = g.defaultVolumeDb = ClampDb(volumeDb);
  return &g;
}

bool AudioMixer::Expose(std::string_view parameter, std::string_view group) {
  AudioMixerGroup* g = FindGroup(group);
  if (!g) {
    LogError("mixer {}: parameter \"{}\" names an unknown group \"{}\"", name_, parameter, group);
    return false;
  }
  if (parameter.empty() || exposed_.contains(parameter)) {
    LogError("mixer {}: parameter name \"{}\" empty or taken", name_, parameter);
    return false;
  }
  exposed_.emplace(std::string(parameter), g);
  return true;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  return const_cast<AudioMixer*>(this)->FindGroup(name);
}

std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> names;
  for (const auto& [name, group] : exposed_) names.push_back(name);
  return names;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) {
    LogError("mixer {}: no exposed parameter \"{}\"", name_, parameter);
    return false;
  }
  if (std::isnan(db)) {
    LogError("mixer {}: parameter \"{}\" set to NaN; ignored", name_, parameter);
    return false;
  }
  // Infinities get past the NaN test and land on -80 or 20 here.
  it->second->volumeDb = ClampDb(db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  db = it->second->volumeDb;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  it->second->volumeDb = it->second->defaultVolumeDb;
  return true;
}

float AudioMixer::EffectiveGain(const AudioMixerGroup& group) const {
  float gain = 1;
  // Gains multiply where decibels would add: -20 under a parent at -20 gives 0.1 * 0.1 = 0.01. One
  // group at -80 makes the product 0, silencing its whole subtree. The walk ends because AddGroup
  // accepts only parents that already exist, so no cycle can form.
  for (const AudioMixerGroup* g = &group; g; g = g->parent) gain *= DbToLinear(g->volumeDb);
  return gain;
}

}  // namespace engine
