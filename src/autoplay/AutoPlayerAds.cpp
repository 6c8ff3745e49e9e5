// The built-in player and the ads: it sees the test-ad screen as a person does, closes what may
// be closed, watches rewarded videos to their end, and takes the rewarded offers worth a video.
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "sdk/ads/TestAdPresenter.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/TimeScaleController.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::AutoPlay {

namespace {

// The longest a video may take to come after an offer was taken, and to play.
constexpr int kVideoStartFrames = 120;
constexpr int kVideoFrames = 60 * 120;
// A delivery this far off is a wait worth a video.
constexpr float kLongWaitSeconds = 30;

/// The test-ad panel on screen, or null.
engine::SceneNode* AdPanel(engine::Engine& e) {
  engine::SceneNode* ads =
      e.scenes().persistent().Find(std::string("TestAds/") + sdk::TestAdPresenter::kFullscreenTemplate);
  return ads && ads->activeInHierarchy() ? ads : nullptr;
}

std::string TextOf(engine::SceneNode& root, const char* path) {
  engine::SceneNode* n = root.Find(path);
  const auto* label = n ? n->GetComponent<engine::Label>() : nullptr;
  return label ? label->text : "";
}

}  // namespace

bool AutoPlayer::AdOnScreen() const {
  return AdPanel(engine()) != nullptr;
}

bool AutoPlayer::RewardedOnOffer() const {
  return !AdOnScreen() && Tern_Library::NET::AdsManager::IsRewardedReady();
}

engine::Routine AutoPlayer::WatchAds() {
  for (;;) {
    co_await engine::NextFrame{};
    engine::SceneNode* panel = AdPanel(engine());
    if (!panel) continue;
    // A rewarded video pays only when watched to the end; the rest is closed at once.
    if (TextOf(*panel, "Countdown").rfind("Reward in", 0) == 0) continue;
    engine::SceneNode* close = panel->Find("BtnClose");
    if (close && hands_ && hands_->Press(*close))
      Count(TextOf(*panel, "Title") == "Rewarded video" ? "watchRewardedVideo" : "closeAd");
  }
}

engine::Routine AutoPlayer::AwaitRewardedVideo() {
  hands_->ReleaseAll();
  const std::string resumed = activity_;
  SetActivity("ad");
  int frame = 0;
  while (!AdOnScreen() && frame++ < kVideoStartFrames) co_await engine::NextFrame{};
  for (frame = 0; AdOnScreen() && frame < kVideoFrames; ++frame) co_await engine::NextFrame{};
  // The reward is paid on the frame after the video closes.
  co_await Idle(2);
  SetActivity(resumed);
}

engine::Routine AutoPlayer::DoubleLevelUpReward() {
  pressed_ = false;
  MainUI::LevelUpPanel* panel = hud().levelUpPanel.get();
  if (!panel || !RewardedOnOffer() || TutorialStep() < TutorialManager::kCompleteTutorial) co_return;
  engine::Ref<engine::SceneNode> root(&panel->node());
  co_await PressCalling(root, "X2Reward", 30);
  if (!pressed_) co_return;
  Count("doubleLevelUpReward");
  co_await AwaitRewardedVideo();
}

bool AutoPlayer::SpeedBoostWorth(const StorePlan&) const {
  if (frame_ < nextBoostCheck_) return false;
  const auto* boost = MainUI::TimeScaleController::instance();
  const auto* delivery = GamePlay::DeliveryManager::instance();
  return boost && !boost->isX2 && Shown(boost->objX2) && delivery && delivery->hasItem &&
         delivery->targetTime >= kLongWaitSeconds && RewardedOnOffer();
}

engine::Routine AutoPlayer::BoostSpeed() {
  SetActivity("boost");
  nextBoostCheck_ = frame_ + 600;
  auto* boost = MainUI::TimeScaleController::instance();
  engine::SceneNode* button = boost ? boost->objX2.get() : nullptr;
  if (!button || !Shown(button) || !hands_->Press(*button)) co_return;
  Count("doubleSpeed");
  co_await AwaitRewardedVideo();
}

GamePlay::CardBox* AutoPlayer::RewardBoxToTake(const StorePlan& plan) const {
  if (!RewardedOnOffer() || player().targetCardbox) return nullptr;
  for (const BoxSeen& b : plan.boxes)
    if (b.reward && !b.carried && b.box && !Blacklisted(b.box.get())) return b.box.get();
  return nullptr;
}

}  // namespace Game::Scripts::AutoPlay
