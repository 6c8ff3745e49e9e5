#pragma once
// The intro video scene's driver. The clip starts held on its first picture under the cover;
// after 5 s it plays and the cover lifts; it pauses at 4.1 s and then after 1.44 s, 8.9 s and 8 s
// more of playing, each time showing Next and waiting for it. When the clip ends (or cannot be
// played at all) the cover comes back and the gameplay scene loads with the game's transition.
// Skip leaves for the game at once. Nothing here needs a window: headless, the clip decodes on the
// game clock all the same.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class VideoPlayer;
}  // namespace engine

namespace Game::Scripts {

class VideoSceneController : public engine::Component {
 public:
  /// Game seconds the first picture is held under the cover.
  static constexpr float kHoldSeconds = 5;
  /// How long the clip plays before each pause for Next.
  static constexpr float kPlaySeconds[] = {4.1f, 1.44f, 8.9f, 8.0f};

  engine::Ref<engine::VideoPlayer> videoPlayer;
  /// The cover over the picture.
  engine::Ref<engine::CanvasGroup> cvg;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnSkip;
  /// Set by Next; the sequence waits for it at each pause.
  bool isPlay = false;
  std::string sceneName = "Gameplay";
  std::string loadAnimation = "AnimLoadScene";

  template <class V>
  void VisitFields(V& v) {
    v("videoPlayer", videoPlayer);
    v("cvg", cvg);
    v("btnNext", btnNext);
    v("btnSkip", btnSkip);
    v("sceneName", sceneName);
    v("loadAnimation", loadAnimation);
  }

  static void RegisterMethods();

  void Start() override;
  void NextOnClick();
  /// Straight to the game.
  void Skip();
  /// The gameplay scene was asked for.
  bool leaving() const { return leaving_; }

 private:
  engine::Routine Sequence();
  void SetSpeed(float speed);
  void ShowNext(bool shown);
  void ShowCover(bool shown);
  void OnVideoEnd();

  bool leaving_ = false;
};

}  // namespace Game::Scripts
