/*
 * Plays one clip at a time on a node: Play or Sample picks the clip and poses it, and Step then
 * moves the time, poses again and delivers the events passed. The clip set belongs to
 * AnimationSystem, so the player holds plain pointers into it. `generation_` goes up with each
 * successful Play or Sample and each Stop, and Step compares it after each event to see whether a
 * receiver changed playback.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace engine {

AnimationSystem& AnimationPlayer::system() const {
  return engine().RequireService<AnimationSystem>();
}

void AnimationPlayer::OnEnable() {
  system().Add(*this);
  if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void AnimationPlayer::OnDisable() {
  // Playback state is left alone, so a clip that was playing carries on from the same time after
  // the next enable, unless `playAutomatically` starts the default clip.
  if (auto* s = engine().Service<AnimationSystem>()) s->Remove(*this);
}

void AnimationPlayer::OnDestroy() {
  if (auto* s = engine().Service<AnimationSystem>()) s->Remove(*this);
}

const AnimationClipSet* AnimationPlayer::Set() const {
  if (!loaded_ || loadedName_ != clipSet) {
    // Marked before the lookup, so a set that failed to load stays null and is not asked for again
    // until `clipSet` changes.
    loaded_ = true;
    loadedName_ = clipSet;
    set_ = clipSet.empty() ? nullptr : system().ClipSet(clipSet);
  }
  return set_;
}

const AnimationClip* AnimationPlayer::FindClip(std::string_view clipName, const char* operation) {
  const AnimationClip* clip = Set() ? set_->Find(clipName) : nullptr;
  // The key holds no node or operation, so players sharing a set log a missing clip once between
  // them.
  if (!clip && system().FirstReport("player\n" + clipSet + "\n" + std::string(clipName)))
    LogError("animation player on {}: {} \"{}\" ignored: {}", node().path(), operation, clipName,
             clipSet.empty() ? std::string("no clip set")
             : set_          ? "no such clip in \"" + clipSet + "\""
                             : "clip set \"" + clipSet + "\" could not be loaded");
  if (clip) {
    for (const auto& curve : clip->curves)
      if (!node().Find(curve.path) && system().FirstReport("path\n" + clipSet + "\n" + clip->name + "\n" + curve.path))
        LogError("animation player on {}: clip \"{}\" animates \"{}\", which is not below it", node().path(),
                 clip->name, curve.path);
  }
  return clip;
}

bool AnimationPlayer::HasClip(std::string_view clipName) const {
  return Set() && set_->Find(clipName);
}

bool AnimationPlayer::Play(std::string_view clipName, float speed) {
  const AnimationClip* clip = FindClip(clipName, "Play");
  if (!clip) return false;
  ++generation_;
  clip_ = clip;
  speed_ = speed;
  time_ = speed < 0 ? clip->length : 0;
  playing_ = true;
  fresh_ = true;
  Pose();
  return true;
}

bool AnimationPlayer::Sample(std::string_view clipName, float time) {
  const AnimationClip* clip = FindClip(clipName, "Sample");
  if (!clip) return false;
  ++generation_;
  clip_ = clip;
  time_ = time;
  playing_ = false;
  fresh_ = false;
  Pose();
  return true;
}

void AnimationPlayer::Stop() {
  ++generation_;
  playing_ = false;
}

bool AnimationPlayer::IsPlaying(std::string_view clipName) const {
  return playing_ && clip_ && clip_->name == clipName;
}

float AnimationPlayer::time() const {
  return clip_ ? clip_->ClipTime(time_) : 0.0f;
}

void AnimationPlayer::Pose() {
  if (clip_) clip_->Sample(node(), time_);
}

void AnimationPlayer::Step(float deltaTime) {
  if (!playing_ || !clip_ || !isActiveAndEnabled()) return;
  const double from = time_;
  const bool fresh = fresh_;
  fresh_ = false;
  time_ += static_cast<double>(deltaTime) * speed_;
  bool finished = false;
  if (!clip_->loop) {
    // A 2 s clip at 1.9 s moved on by 0.2 is held at 2, so it ends exactly on its last pose. The
    // time of a looping clip is left to grow.
    if (time_ >= clip_->length && speed_ > 0) {
      time_ = clip_->length;
      finished = true;
    } else if (time_ <= 0 && speed_ < 0) {
      time_ = 0;
      finished = true;
    }
  }
  Pose();
  // Cleared before the events go out, so a receiver that calls Play on the last event keeps its
  // new clip running.
  if (finished) playing_ = false;
  std::vector<const AnimationEvent*> due;
  const AnimationClip* clip = clip_;
  clip->EventsPassed(from, time_, fresh, due);
  if (due.empty()) return;
  const uint64_t generation = generation_;
  // A receiver may name another clip set: the log names the one that played.
  const std::string set = clipSet;
  const std::string name = clip->name;
  for (const AnimationEvent* e : due) {
    // Put back afterwards, since a receiver that steps the player delivers further events inside
    // this one.
    const AnimationEvent* outer = firing_;
    firing_ = e;
    system().Deliver(node(), *e, name, "", set);
    firing_ = outer;
    // A receiver may have started another clip or disabled the player.
    if (generation_ != generation || !isActiveAndEnabled()) return;
  }
}

}  // namespace engine
