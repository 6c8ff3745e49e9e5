#pragma once
// The store-review request, a queued HUD panel. A player from store level 2 on who has not yet
// rated the game is asked for one to five stars; four or five record the review and ask the
// platform for its in-app review, fewer close the request so it is offered again later. Game
// time stands still while it is shown.
//
// Unfinished: the platform's in-app review comes with the review service; until then a good
// rating is recorded and logged.
#include <vector>

#include "engine/scene/Object.h"
#include "src/hud/Panel.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace Game::Scripts::MainUI {

class ReviewPopup : public Panel {
 public:
  /// Asked from this store level on.
  static constexpr int kFromLevel = 2;
  /// Ratings from this many stars are good ones.
  static constexpr int kGoodStars = 4;

  /// The panel that pops up; the popup is the component's own node.
  engine::Ref<engine::SceneNode> content;
  engine::Ref<engine::CanvasGroup> startReview, badReview, goodReview;
  std::vector<engine::Ref<engine::SceneNode>> star;
  engine::Ref<engine::Button> submitButton;
  /// The group shown.
  engine::Ref<engine::CanvasGroup> currentCvg;
  int currentStar = 0;

  void Show() override;
  /// `starRate` stars chosen (0 clears the choice).
  void StarClick(int starRate);
  void Submit();
  void Hide();
  bool isShown() const;

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("content", content);
    v("startReview", startReview);
    v("badReview", badReview);
    v("goodReview", goodReview);
    v("star", star);
    v("submitButton", submitButton);
  }

 private:
  void SwitchTo(engine::CanvasGroup* group);
};

}  // namespace Game::Scripts::MainUI
