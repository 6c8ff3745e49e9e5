#pragma once
// The level-up panel: the new level, what it unlocks (a licence and its products, a store
// expansion) and the reward in energy and money, taken once or doubled by a rewarded video.
// Game time stands still while it is shown.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace Game::Scripts::MainUI {

class RewardItem;
class UnlockItem;

class LevelUpPanel : public engine::Component {
 public:
  /// The panel of the running scene, or null.
  static LevelUpPanel* instance();

  /// Energy for reaching `level`: (L / 50 + 1) x 5, halves to even.
  static int EnergyReward(int level);
  /// Money for reaching `level`: (L / 10 + 1) x 20, in single precision, not rounded.
  static float MoneyReward(int level);
  /// The review offer follows the level-ups to 2, 5, 8, ...
  static bool OffersReview(int level) { return level % 3 == 2; }

  engine::Ref<engine::Label> txtLevel;
  /// The reward rows beside the unlocks.
  engine::Ref<RewardItem> rewardEnergy, rewardMoney;
  /// The reward rows of a level that unlocks nothing.
  engine::Ref<RewardItem> mainRewardEnergy, mainRewardMoney;
  /// The panel itself, shown and faded; the component's own node stays active.
  engine::Ref<engine::CanvasGroup> cvg;
  engine::Ref<UnlockItem> unlockLicense, unlockSection;
  engine::Ref<engine::SceneNode> leftContent, rightContent, mainContent;
  int currentEnergy = 0;
  float currentMoney = 0;
  /// The level unlocks neither a licence nor a section.
  bool isOnlyReward = false;
  /// The level the panel shows.
  int currentLevel = 0;

  /// Called by the economy on a level-up.
  void Show();
  void CheckNewUnlock();
  void CalculateReward();
  /// Takes the reward, twice with `isX2`, and closes; ignored unless the panel is open. The
  /// take-reward button calls it with false.
  void Hide(bool isX2);
  /// The double-reward button: a rewarded video, then the doubled reward.
  void X2Reward();
  /// Open and its reward not yet taken.
  bool isShown() const { return shown_ && !hiding_; }

  static void RegisterMethods();

  void Awake() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("txtLevel", txtLevel);
    v("rewardEnergy", rewardEnergy);
    v("rewardMoney", rewardMoney);
    v("mainRewardEnergy", mainRewardEnergy);
    v("mainRewardMoney", mainRewardMoney);
    v("cvg", cvg);
    v("unlockLicense", unlockLicense);
    v("unlockSection", unlockSection);
    v("leftContent", leftContent);
    v("rightContent", rightContent);
    v("mainContent", mainContent);
  }

 private:
  /// The panels that follow a level-up: the remove-ads offer, then on some levels the review.
  void QueueFollowingPanels(int level);
  bool shown_ = false;
  bool hiding_ = false;
};

}  // namespace Game::Scripts::MainUI
