#pragma once
// Plays a video clip from the assets onto a RawImage (the player's `target`, else the one on
// its own node): frames are decoded as the clip's clock reaches them (VideoDecoder), at the
// playback speed (0 holds the picture), on the game clock. Headless it decodes all the same.
// A clip that cannot be opened is logged and counts as ended as soon as it is played, so
// whatever waits for its end (an intro before the game) goes on.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Component {
 public:
  /// The clip's path under the assets folder ("video/intro.webm"); an absolute path is taken as
  /// it stands.
  std::string clip;
  bool playOnAwake = true;
  bool isLooping = false;
  float playbackSpeed = 1;
  Ref<RawImage> target;

  template <class V>
  void VisitFields(V& v) {
    v("clip", clip);
    v("playOnAwake", playOnAwake);
    v("isLooping", isLooping);
    v("playbackSpeed", playbackSpeed);
    v("target", target);
  }

  void Start() override;
  void Update() override;

  /// Opens the clip (once); false when it cannot be played (logged).
  bool Prepare();
  /// Plays from where it stands (the start the first time); the first frame shows at once.
  void Play();
  /// Holds the current frame.
  void Pause();
  /// Back to the start, not playing.
  void Stop();

  bool isPlaying() const { return playing_; }
  bool isPrepared() const { return decoder_ != nullptr; }
  /// The clip's clock in seconds.
  double time() const { return time_; }
  /// The number of the frame shown, -1 before the first.
  int64_t frame() const { return shownIndex_; }
  /// The clip's size, rate, length and frame count; null when it is not prepared.
  const VideoDecoder::Info* info() const { return decoder_ ? &decoder_->info() : nullptr; }

  /// Called when playback reaches the end of the clip (every lap when looping).
  std::function<void()> loopPointReached;

 private:
  RawImage* Target();
  void Advance();
  void ReachEnd();

  std::unique_ptr<VideoDecoder> decoder_;
  bool failed_ = false;
  bool playing_ = false;
  bool ended_ = false;
  double time_ = 0;
  double endTime_ = 0;
  int64_t shownIndex_ = -1;
  VideoFrame pending_;
  bool hasPending_ = false;
};

}  // namespace engine
