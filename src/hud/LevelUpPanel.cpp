/*
 * Runs a level-up from the frozen clock to the paid reward and the panels that follow. Show reads
 * the new level, finds its unlocks, works out the reward and fades the panel in; Hide pays at
 * once, restarts the clock and fades out. Two flags carry the state: shown_ from Show until the
 * fade-out ends, and hiding_ during that fade. When closing finishes, the follow-up panels are
 * queued and the HUD is asked to show the next one.
 */
#include "src/hud/LevelUpPanel.h"

#include "engine/app/Time.h"
#include "engine/locale/NumberFormat.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "src/core/AdBreaks.h"
#include "src/core/CommonHelper.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/hud/ProgressTotals.h"
#include "src/hud/RewardItem.h"
#include "src/hud/UIController.h"
#include "src/hud/UnlockItem.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::MainUI {

using Tern_Library::Common::TweenHelper;
using Tern_Library::NET::ConstValue;

namespace {
LevelUpPanel* current = nullptr;
constexpr float kFade = 0.3f;

// Returns the first match in list order, skipping null entries, so a second entry for the same
// level is not shown.
template <class T>
const T* FirstAtLevel(const std::vector<const T*>& list, int level) {
  for (const T* entry : list)
    if (entry && entry->requiredLevel == level) return entry;
  return nullptr;
}
}  // namespace

LevelUpPanel* LevelUpPanel::instance() {
  return current;
}

int LevelUpPanel::EnergyReward(int level) {
  // The cast matters: in whole numbers 20 / 50 would be 0. Level 20 gives (0.4 + 1) x 5 = 7
  // energy.
  const float energy = (static_cast<float>(level) / 50.0f + 1.0f) * 5.0f;
  return static_cast<int>(CommonHelper::RoundToNearest(energy, 0));
}

float LevelUpPanel::MoneyReward(int level) {
  // Level 5 gives (0.5 + 1) x 20 = 30.
  return (static_cast<float>(level) / 10.0f + 1.0f) * 20.0f;
}

void LevelUpPanel::Show() {
  engine().time().SetTimeScale(0);
  ++ProgressTotals::Of(engine()).levelUps;
  // The earlier reward was already paid when hiding began, so only its follow-up panels are left
  // to queue. This must happen while currentLevel still holds the old level, which decides whether
  // a review is offered.
  if (hiding_) {
    // A level-up while the last panel fades out: that closing is cut short, its panels wait.
    if (auto* group = cvg.get()) engine().tweens().KillTarget(group);
    hiding_ = false;
    QueueFollowingPanels(currentLevel);
  }
  currentLevel = PlayerDataPref::userData().storeLevel;
  if (auto* t = txtLevel.get()) t->text = "Level " + std::to_string(currentLevel);
  // Sets isOnlyReward, which CalculateReward needs to choose the reward rows and the layout.
  CheckNewUnlock();
  CalculateReward();
  // Set before the canvas group is checked, so the reward can still be taken when there is none.
  shown_ = true;
  engine::CanvasGroup* group = cvg.get();
  if (!group) return;
  group->node().SetActive(true);
  engine().tweens().KillTarget(group);
  // Taps during the fade land on the panel, which takes them only once it is in.
  group->interactable = false;
  group->blocksRaycasts = true;
  engine::Ref<engine::CanvasGroup> target(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, 1, kFade, true).OnComplete([target] {
    if (auto* g = target.get()) g->interactable = true;
  });
}

// Without a catalogue both lookups give null, and the level counts as one that brings only a
// reward.
void LevelUpPanel::CheckNewUnlock() {
  const ItemDataList* catalogue = ItemDataList::Instance();
  const int level = currentLevel;
  const LicenseSOData* license = catalogue ? FirstAtLevel(catalogue->listLicense, level) : nullptr;
  const SectionSOData* section = catalogue ? FirstAtLevel(catalogue->listSection, level) : nullptr;
  if (auto* block = unlockLicense.get()) {
    block->node().SetActive(license != nullptr);
    if (license) block->Init(license->items, license->index);
  }
  if (auto* block = unlockSection.get()) {
    block->node().SetActive(section != nullptr);
    // The index counts from zero, so section 0 is shown as 1.
    if (section) block->Init(std::to_string(section->index + 1));
  }
  isOnlyReward = !license && !section;
}

void LevelUpPanel::CalculateReward() {
  currentEnergy = EnergyReward(currentLevel);
  currentMoney = MoneyReward(currentLevel);
  const std::string energy = std::to_string(currentEnergy);
  const std::string money = "$" + engine::NumberFormat::General(currentMoney);
  RewardItem* energyRow = isOnlyReward ? mainRewardEnergy.get() : rewardEnergy.get();
  RewardItem* moneyRow = isOnlyReward ? mainRewardMoney.get() : rewardMoney.get();
  if (energyRow) energyRow->Init(energy);
  if (moneyRow) moneyRow->Init(money);
  CommonHelper::ActiveObject(mainContent, isOnlyReward);
  CommonHelper::ActiveObject(leftContent, !isOnlyReward);
  CommonHelper::ActiveObject(rightContent, !isOnlyReward);
}

void LevelUpPanel::Hide(bool isX2) {
  // One reward per level-up, however many taps or late video rewards arrive.
  if (!isShown()) return;
  // Makes isShown() false before anything is paid, so a second call stops at the check above.
  hiding_ = true;
  engine().time().SetTimeScale(1);
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  const int m = isX2 ? 2 : 1;
  UserData& user = PlayerDataPref::userData();
  user.AddCash(currentMoney * static_cast<float>(m));
  user.AddE(currentEnergy * m);
  engine::CanvasGroup* group = cvg.get();
  engine::Ref<LevelUpPanel> self(this);
  const auto closed = [self] {
    LevelUpPanel* panel = self.get();
    // A Show during the fade clears hiding_; this closing must then leave the reopened panel
    // alone.
    if (!panel || !panel->hiding_) return;
    panel->hiding_ = false;
    panel->shown_ = false;
    if (auto* g = panel->cvg.get()) g->node().SetActive(false);
    // Queue first, so the HUD finds these panels when asked for the next one just below.
    panel->QueueFollowingPanels(panel->currentLevel);
    if (auto* hud = UIController::Instance()) hud->ShowWaitingPanel();
  };
  if (!group) {
    closed();
    return;
  }
  // Buttons go dead at once, but the panel keeps blocking raycasts until the fade ends, so taps do
  // not reach what lies beneath.
  group->interactable = false;
  engine().tweens().KillTarget(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, kFade, true)
      .OnComplete([closed, target = engine::Ref<engine::CanvasGroup>(group)] {
        if (auto* g = target.get()) g->blocksRaycasts = false;
        closed();
      });
}

void LevelUpPanel::X2Reward() {
  if (!isShown()) return;
  AdBreaks* ads = AdBreaks::Current();
  if (!ads) return;
  engine::Ref<LevelUpPanel> self(this);
  ads->CallRewardAds(ConstValue::Reward::X2RewardLvelUp, [self] {
    // Hide checks isShown() again, so if the plain reward was taken during the video, nothing more
    // is paid.
    if (LevelUpPanel* panel = self.get()) panel->Hide(true);
  });
}

void LevelUpPanel::QueueFollowingPanels(int level) {
  UIController* hud = UIController::Instance();
  if (!hud) return;
  if (hud->removeAdsPopup) hud->waitingShowPanel.push_back(hud->removeAdsPopup);
  if (OffersReview(level) && hud->reviewPopup) hud->waitingShowPanel.push_back(hud->reviewPopup);
}

void LevelUpPanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("Hide", &LevelUpPanel::Hide);
  r.RegisterMethod("X2Reward", &LevelUpPanel::X2Reward);
}

void LevelUpPanel::Awake() {
  current = this;
}

void LevelUpPanel::OnDestroy() {
  // Another panel's Awake may already have replaced the pointer; only the current owner clears it.
  if (current == this) current = nullptr;
}

}  // namespace Game::Scripts::MainUI
