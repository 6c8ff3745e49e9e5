#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneNode.h"

namespace engine {

namespace {
// Used for the last frame's length when the file gives no rate.
constexpr double kFallbackFramePeriod = 1.0 / 30;
}  // namespace

RawImage* VideoPlayer::Target() {
  if (RawImage* t = target.get()) return t;
  return node().GetComponent<RawImage>();
}

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

bool VideoPlayer::Prepare() {
  if (decoder_) return true;
  if (failed_) return false;
  std::string error;
  decoder_ = VideoDecoder::Open(engine().assets().root() / clip, error);
  if (!decoder_) {
    failed_ = true;
    LogError("video on {}: {}", node().path(), error);
    return false;
  }
  return true;
}

void VideoPlayer::Play() {
  if (ended_) Stop();
  playing_ = true;
  if (!Prepare()) return;  // ends on the next update
  Advance();
}

void VideoPlayer::Pause() {
  playing_ = false;
}

void VideoPlayer::Stop() {
  playing_ = false;
  ended_ = false;
  time_ = 0;
  endTime_ = 0;
  shownIndex_ = -1;
  hasPending_ = false;
  if (decoder_ && !decoder_->Rewind()) LogError("video on {}: {}", node().path(), decoder_->error());
}

void VideoPlayer::Update() {
  if (!playing_) return;
  if (!decoder_) {
    ReachEnd();
    return;
  }
  time_ += static_cast<double>(Component::time().deltaTime()) * std::max(playbackSpeed, 0.0f);
  Advance();
}

void VideoPlayer::Advance() {
  for (;;) {
    if (!hasPending_) {
      hasPending_ = decoder_->Next(pending_);
      if (!hasPending_) {
        if (!decoder_->error().empty()) LogError("video {}: {}", clip, decoder_->error());
        // The last picture stays for one frame period (or to the stated length) before the end.
        if (time_ >= endTime_) ReachEnd();
        return;
      }
    }
    // The first frame shows at once, whatever its stamp.
    if (shownIndex_ >= 0 && pending_.time > time_) return;
    const VideoDecoder::Info& info = decoder_->info();
    const double period = info.frameRate > 0 ? 1.0 / info.frameRate : kFallbackFramePeriod;
    endTime_ = std::max(pending_.time + period, shownIndex_ < 0 ? 0.0 : endTime_);
    shownIndex_ = pending_.index;
    hasPending_ = false;
    if (RawImage* image = Target()) image->SwapPixels(pending_.width, pending_.height, pending_.rgba);
  }
}

void VideoPlayer::ReachEnd() {
  const double lap = endTime_;
  if (isLooping && decoder_ && lap > 0) {
    // What the frame ran past the end is carried into the next lap.
    const double over = std::fmod(std::max(time_ - lap, 0.0), lap);
    Stop();
    if (decoder_->error().empty()) {
      playing_ = true;
      time_ = over;
      Advance();
    }
  } else {
    playing_ = false;
    ended_ = true;
  }
  if (loopPointReached) loopPointReached();
}

}  // namespace engine
