/*
 * Plays the intro clip in stretches and then loads the gameplay scene. Start ties the clip's end
 * to OnVideoEnd and starts Sequence, which holds, plays and pauses the clip through its playback
 * speed. Between stretches it waits on `isPlay`, which NextOnClick sets. The end of the clip, Skip
 * and a missing player all lead to OnVideoEnd.
 */
#include "src/core/VideoSceneController.h"

#include <iterator>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/common/LoadSceneManager.h"

namespace Game::Scripts {

void VideoSceneController::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("NextOnClick", &VideoSceneController::NextOnClick);
  r.RegisterMethod("Skip", &VideoSceneController::Skip);
}

void VideoSceneController::Start() {
  ShowNext(false);
  ShowCover(true);
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    engine::Ref<VideoSceneController> self(this);
    // The player keeps this callback, so it captures a handle rather than `this`; once the
    // controller is gone the handle reads null and nothing happens.
    player->loopPointReached = [self] {
      if (VideoSceneController* controller = self.get()) controller->OnVideoEnd();
    };
  }
  StartRoutine(Sequence());
  Tern_Library::NET::AdsManager::HideBanner();
}

engine::Routine VideoSceneController::Sequence() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) {
    engine::LogError("{}: no video player; going on to the game", node().path());
    OnVideoEnd();
    co_return;
  }
  player->Play();
  SetSpeed(0);
  co_await engine::WaitSeconds{kHoldSeconds};
  SetSpeed(1);
  ShowCover(false);
  // The pauses fall at 4.1, 5.54, 14.44 and 22.44 s of playing. `isPlay` is cleared before each
  // wait, or an earlier press of Next would let it through at once.
  for (size_t i = 0; i < std::size(kPlaySeconds); ++i) {
    if (i > 0) {
      isPlay = false;
      ShowNext(true);
      co_await engine::WaitUntil{[this] { return isPlay; }};
    }
    co_await engine::WaitSeconds{kPlaySeconds[i]};
    SetSpeed(0);
  }
  // The last pause: Next plays the rest, to the end.
  ShowNext(true);
}

void VideoSceneController::NextOnClick() {
  isPlay = true;
  SetSpeed(1);
  ShowNext(false);
}

void VideoSceneController::Skip() {
  OnVideoEnd();
}

void VideoSceneController::SetSpeed(float speed) {
  if (engine::VideoPlayer* player = videoPlayer.get()) player->playbackSpeed = speed;
}

void VideoSceneController::ShowNext(bool shown) {
  if (engine::Button* next = btnNext.get()) next->node().SetActive(shown);
  // A banner that finished loading during the clip stays off it too.
  if (shown) Tern_Library::NET::AdsManager::HideBanner();
}

void VideoSceneController::ShowCover(bool shown) {
  if (engine::CanvasGroup* cover = cvg.get()) {
    cover->alpha = shown ? 1.0f : 0.0f;
    // The cover lets clicks through even when opaque, so it does not block the buttons.
    cover->blocksRaycasts = false;
  }
}

void VideoSceneController::OnVideoEnd() {
  // Skip and the clip's own end can both come; the first asks for the scene and later calls do
  // nothing.
  if (leaving_) return;
  leaving_ = true;
  ShowCover(true);
  ShowNext(false);
  SetSpeed(0);
  if (auto* loader = Tern_Library::Common::LoadSceneManager::Instance())
    loader->LoadScene(sceneName, loadAnimation, {}, Tern_Library::Common::LoadType::LoadSceneAnim);
  else
    engine::LogError("{}: no scene loader; \"{}\" cannot be loaded", node().path(), sceneName);
}

}  // namespace Game::Scripts
