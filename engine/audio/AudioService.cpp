/*
 * Loads clips and mixers by name on first use and feeds the playing sources to an output device
 * once per frame. A system in the input phase measures real time and calls Step, which collects
 * the voices, pumps the device and then advances the sources. Clips and mixers live behind
 * unique_ptr in maps, so the raw pointers handed out survive later insertions. Failed lookups are
 * not cached, but FirstReport keeps their errors to one per name, and decodeTried_ limits each
 * clip name to one decoding attempt.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/MemoryAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Before platform input, so everything of the frame sees sources as they stand this frame.
constexpr int kStepOrder = -100;
}  // namespace

// Taking the current unscaled time as the starting point keeps the first step from covering the
// time before the service existed.
AudioService::AudioService(Engine& engine) : engine_(engine), lastRealTime_(engine.time().unscaledTime()) {
  device_ = std::make_unique<MemoryAudioDevice>();
  device_->Open();
  // Audio runs on real time: a paused game clock (time scale 0) does not hold sounds.
  system_ = engine_.AddSystem(FramePhase::Input, kStepOrder, [this] {
    const double now = engine_.time().unscaledTime();
    const double delta = now - lastRealTime_;
    lastRealTime_ = now;
    Step(delta);
  });
}

AudioService::~AudioService() {
  // The system's callback captures this, so it is removed before the device closes and the members
  // go away.
  engine_.RemoveSystem(system_);
  if (device_) device_->Close();
}

bool AudioService::FirstReport(std::string_view what, std::string_view name) {
  // The kind is part of the key, so a clip and a mixer of the same name are each reported once.
  return reported_.insert(std::string(what) + '\n' + std::string(name)).second;
}

void AudioService::LoadCatalogue() {
  // Set before reading, so a missing or unreadable catalogue is not looked for again at each
  // unknown clip.
  catalogueLoaded_ = true;
  if (!engine_.assets().ReadText(kClipCatalogue)) {
    LogWarning("no clip catalogue at {}", kClipCatalogue);
    return;
  }
  const Json* doc = engine_.assets().LoadJson(kClipCatalogue);
  if (!doc) return;
  std::map<std::string, CatalogueEntry> entries;
  std::vector<std::string> errors;
  if (!FromJson(*doc, entries, MissingMember::KeepDefault, kClipCatalogue, &errors))
    for (const auto& e : errors) LogError("{}", e);
  // Reached even after field errors: whatever could be read is still added.
  for (auto& [name, entry] : entries) catalogue_.emplace(name, std::move(entry));
}

const AudioClip* AudioService::Clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  if (!catalogueLoaded_) LoadCatalogue();
  auto entry = catalogue_.find(name);
  if (entry == catalogue_.end()) {
    if (FirstReport("clip", name)) LogError("no audio clip named \"{}\" in {}", name, kClipCatalogue);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->name = std::string(name);
  clip->file = entry->second.file;
  clip->loop = entry->second.loop;
  clip->length = entry->second.length;
  // Written as a negation so that NaN is caught along with negative lengths.
  if (!(clip->length >= 0)) {
    LogError("{}: clip \"{}\" has a negative length", kClipCatalogue, name);
    clip->length = 0;
  }
  if (clip->file.empty()) {
    decodeTried_.insert(clip->name);  // a placeholder: silent, with its listed length
  } else {
    std::string why;
    const auto bytes = engine_.assets().ReadText(clip->file);
    // Only the format is read here; decoding waits for Samples. A usable file overrides the listed
    // length, while a failed probe leaves it standing.
    const auto format = bytes ? ClipDecoder::Probe(*bytes, &why) : std::nullopt;
    if (format) {
      clip->length = static_cast<float>(format->seconds());
      clip->frequency = format->frequency;
      clip->channels = format->channels;
    } else {
      LogError("{}: {}; clip \"{}\" is silent", clip->file, bytes ? why : "cannot be read", name);
      // Marks the file as tried, so Samples returns null without reading it or logging a second
      // time.
      decodeTried_.insert(clip->name);
    }
  }
  if (clip->length <= 0) LogWarning("audio clip \"{}\" has no length", name);
  const AudioClip* raw = clip.get();
  clips_.emplace(std::string(name), std::move(clip));
  return raw;
}

const AudioClip* AudioService::RegisterClip(AudioClip clip) {
  if (clip.samples && clip.samples->frequency > 0) {
    clip.frequency = clip.samples->frequency;
    clip.channels = clip.samples->channels;
    // The length is frames over frequency: 22050 frames at 44100 Hz give 0.5 seconds.
    if (clip.length <= 0) clip.length = static_cast<float>(clip.samples->frames()) / clip.frequency;
  }
  // Code-made clips bring their samples or have none: nothing to decode.
  decodeTried_.insert(clip.name);
  // Assigning into the existing object keeps its address, so pointers from earlier Clip calls now
  // see the new contents. A device still holding the old samples keeps them alive through its
  // shared_ptr.
  if (auto it = clips_.find(clip.name); it != clips_.end()) {
    *it->second = std::move(clip);
    return it->second.get();
  }
  // Copied first, because the next line moves the clip and its name away.
  std::string name = clip.name;
  auto owned = std::make_unique<AudioClip>(std::move(clip));
  const AudioClip* raw = owned.get();
  clips_.emplace(std::move(name), std::move(owned));
  return raw;
}

std::shared_ptr<const ClipSamples> AudioService::Samples(const AudioClip& clip) {
  auto it = clips_.find(clip.name);
  // Compares addresses, not just names: a copy of a clip, or a clip of another service, gets null.
  // The map entry also gives write access that the const argument does not.
  if (it == clips_.end() || it->second.get() != &clip) return nullptr;
  AudioClip& owned = *it->second;
  // Samples already present are returned at once. Otherwise the insert marks the name as tried,
  // and when it was marked before, the null samples are returned without another attempt.
  if (owned.samples || !decodeTried_.insert(owned.name).second) return owned.samples;
  std::string why;
  const auto bytes = engine_.assets().ReadText(owned.file);
  auto decoded = bytes ? ClipDecoder::Decode(*bytes, &why) : nullptr;
  if (!decoded) {
    LogError("{}: {}; clip \"{}\" is silent", owned.file, bytes ? why : "cannot be read", owned.name);
    return nullptr;
  }
  owned.samples = std::move(decoded);
  return owned.samples;
}

AudioMixer* AudioService::Mixer(std::string_view name) {
  if (auto it = mixers_.find(name); it != mixers_.end()) return it->second.get();
  // The name becomes part of a file path, so only letters, digits, '_', '-' and space are
  // accepted; "../x" fails on its dots and slash.
  const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ' ';
  });
  if (!plainName) {
    if (FirstReport("mixer", name)) LogError("unusable mixer name \"{}\"", name);
    return nullptr;
  }
  const std::string file = "audio/mixers/" + std::string(name) + ".json";
  if (!engine_.assets().ReadText(file)) {
    if (FirstReport("mixer", name)) LogError("no mixer named \"{}\" ({})", name, file);
    return nullptr;
  }
  const Json* doc = engine_.assets().LoadJson(file);
  if (!doc) return nullptr;
  auto mixer = std::make_unique<AudioMixer>(std::string(name));
  // The result is not checked: a mixer with some bad entries is kept with the groups that did
  // load.
  mixer->Load(*doc, file);
  AudioMixer* raw = mixer.get();
  mixers_.emplace(std::string(name), std::move(mixer));
  return raw;
}

AudioMixerGroup* AudioService::FindGroup(std::string_view path) {
  // "Music" means group Music in Main, the same as "Main/Music". Only the first slash splits, so
  // "A/B/C" asks mixer A for "B/C", a name AddGroup never admits.
  const size_t slash = path.find('/');
  const std::string_view mixerName = slash == std::string_view::npos ? kDefaultMixer : path.substr(0, slash);
  const std::string_view groupName = slash == std::string_view::npos ? path : path.substr(slash + 1);
  AudioMixer* mixer = Mixer(mixerName);
  if (!mixer) return nullptr;
  AudioMixerGroup* group = mixer->FindGroup(groupName);
  if (!group && FirstReport("group", path)) LogError("mixer {} has no group \"{}\"", mixerName, groupName);
  return group;
}

void AudioService::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  // The new device opens before the old one closes, so a failure leaves the current output
  // running.
  if (!device->Open()) {
    LogWarning("audio device {} failed to open; keeping {}", device->name(), device_->name());
    return;
  }
  device_->Close();
  device_ = std::move(device);
}

void AudioService::Register(AudioSource& source) {
  // Registering twice has no effect; a second entry would give the source two voices and advance
  // it twice per step.
  if (std::none_of(sources_.begin(), sources_.end(), [&](const auto& r) { return r.get() == &source; }))
    sources_.emplace_back(&source);
}

void AudioService::Unregister(AudioSource& source) {
  std::erase_if(sources_, [&](const auto& r) { return !r || r.get() == &source; });
}

size_t AudioService::sourceCount() const {
  return static_cast<size_t>(std::count_if(sources_.begin(), sources_.end(), [](const auto& r) { return bool(r); }));
}

// Refills and returns one shared buffer, so the result holds only until the next call. Dead
// references and sources that are not playing are skipped.
const std::vector<AudioVoice>& AudioService::ActiveVoices() {
  voices_.clear();
  for (const auto& ref : sources_) {
    AudioSource* s = ref.get();
    if (!s || !s->isPlaying()) continue;
    AudioVoice v;
    v.sourceId = s->instanceId();
    v.playId = s->playId();
    v.clip = s->clip();
    v.time = s->preciseTime();
    v.pitch = s->pitch;
    v.loop = s->loop;
    v.gain = s->EffectiveGain();
    voices_.push_back(v);
  }
  return voices_;
}

uint64_t AudioService::NotePlay() {
  ++stats_.clipsPlayed;
  return NextPlayId();
}

void AudioService::Step(double realSeconds) {
  // Zero, negative and NaN times all become 0, so positions never advance by a bad amount.
  if (!(realSeconds > 0)) realSeconds = 0;
  std::erase_if(sources_, [](const auto& r) { return !r; });
  // The device hears a play in the frame after the one that started it, from its beginning.
  const auto& voices = ActiveVoices();
  stats_.voicesPeak = std::max(stats_.voicesPeak, voices.size());
  device_->Pump(*this, voices, realSeconds);
  // Advancing comes after the pump; the other way round, a new play would reach the device with
  // its first frame's worth of sound already skipped.
  for (const auto& ref : sources_)
    if (AudioSource* s = ref.get()) s->Advance(realSeconds);
}

}  // namespace engine
