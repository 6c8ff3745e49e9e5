#pragma once
// The coordinator of the gameplay scene: initialises the saved world in a fixed order, takes
// every HUD command and forwards it, saves the whole game, ends days, keeps the play-time
// counters and gates interstitial and rewarded advertisements.
#include <functional>
#include <memory>

#include "engine/core/ListenerList.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "src/core/AdBreaks.h"
#include "src/core/DayClock.h"
#include "src/core/WholeSave.h"
#include "src/floor/StoreCleaning.h"
#include "src/tern_library/ads/ConstValue.h"
#include "src/tutorial/TutorialStage.h"

namespace Game::Scripts {

class DayNightCycle;
class GameDataManager;
class ProductSOData;
class TutorialManager;

namespace MainUI {
class CashOutMainUI;
}

namespace GamePlay {
class BoxLoader;
class BusinessController;
class MyStore;
class StoreStatus;
namespace Character {
class Player;
}
}  // namespace GamePlay

class GameManager : public engine::Component,
                    public DayClock,
                    public AdBreaks,
                    public WholeSave,
                    public GamePlay::StoreCleaning {
 public:
  /// The live coordinator; set first thing when it is created.
  static GameManager* instance;

  engine::Ref<GameDataManager> gameDataManager;
  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<GamePlay::BusinessController> businessController;
  /// Layers the player's look probe can hit.
  engine::LayerMask highHightMask;
  engine::Ref<GamePlay::Character::Player> player;
  engine::Ref<GamePlay::MyStore> store;
  engine::Ref<engine::SceneNode> joyStick;
  /// Parent of loose card boxes.
  engine::Ref<engine::SceneNode> boxSpawnPosition;
  engine::Ref<GamePlay::BoxLoader> boxLoader;
  engine::Ref<GamePlay::StoreStatus> storeStatus;
  /// The end-of-day button has been offered for the current day.
  bool isShowEndDay = false;
  /// A shelf price was confirmed: every slot of that product follows.
  engine::ListenerList<const ProductSOData*, float>
      _OnChangeTagPrice;  // NOLINT(bugprone-reserved-identifier): its known name
  /// The cash-register panel of the checkout the player works.
  engine::Ref<MainUI::CashOutMainUI> cashOutMainUI;
  /// Carry point under the camera that a picked-up box hangs from.
  engine::Ref<engine::SceneNode> fakeHand;
  engine::Ref<DayNightCycle> dayNightCycle;

  // HUD commands.
  void OnPickUpClick();
  void RestoreItemOnDown();
  void RestoreItemOnUp();
  void OnOpenClick();
  void OnCloseClick();
  void OnThrowClick();
  void OnPlaceDown();
  void OnPlaceUp();
  void RemoveTrashItem();
  void OnChangeStoreBoardClick();
  void OnEnterCheckOutClick();
  void OnLeaveCheckOutClick();
  void OnCashBackOK();
  void OnCashBackReset();
  void MoveShelfOnDown();
  void MoveShelfOnUp();
  void OnRotateClick(float r);
  void OnSellShelf();
  void OnCancelShelf();
  void OnDoneMoveClick();
  void ActiveBusiness();

  /// Most seconds of play between two whole saves: a crash costs at most the last minute.
  static constexpr float kAutosaveSeconds = 60;
  /// Seconds between two tries while the save cannot be written.
  static constexpr float kSaveRetrySeconds = 10;

  /// Writes the whole game state in one commit; false (and the player told) when it could not be
  /// written, in which case it is tried again soon.
  bool SaveGame() override;
  /// The game's level gate in front of the ads facade; `action` runs when no ad is asked for.
  void CallInterAds(Tern_Library::NET::ConstValue::Inter value, const std::function<void()>& action = {}) override;
  /// A rewarded video; `action` is the reward. Without a ready video the player is told.
  void CallRewardAds(Tern_Library::NET::ConstValue::Reward value, const std::function<void()>& action) override;
  /// The player steps away from the checkout to `pos`.
  void PlayerLeaveCheckout(const engine::Vec3& pos);
  void CleanStore() override;
  /// The day report closed: the next day begins.
  void OnEndDay() override;
  /// The hour of day of the sky's day cycle.
  float Hour() const override;
  /// Whether the day's clock runs: it stands still each morning until the store first opens.
  bool DayClockRunning() const override;
  /// The day cycle's time speed; 0 without one.
  float HoursPerSecond() const override;
  void StartDayClock() override;

  /// Registers the HUD commands as wired methods; part of the component table.
  static void RegisterMethods();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  template <class V>
  void VisitFields(V& v) {
    v("gameDataManager", gameDataManager);
    v("tutorialManager", tutorialManager);
    v("businessController", businessController);
    v("highHightMask", highHightMask.bits);
    v("player", player);
    v("store", store);
    v("joyStick", joyStick);
    v("boxSpawnPosition", boxSpawnPosition);
    v("boxLoader", boxLoader);
    v("storeStatus", storeStatus);
    v("cashOutMainUI", cashOutMainUI);
    v("fakeHand", fakeHand);
    v("dayNightCycle", dayNightCycle);
  }

 private:
  /// What the tutorial moves: the HUD, the player, the free box, the customers.
  std::unique_ptr<TutorialStage> tutorialStage_;
  /// The analytics hooks that need the world: the new boxes, the funnel's served customers.
  void WireTracking();
  void ReportSave(bool written);
  void TellHowTheSaveOpened();
  /// Seconds of play since the last whole save.
  float sinceSave_ = 0;
  bool saveFailing_ = false;
  bool toldHowSaveOpened_ = false;
};

}  // namespace Game::Scripts
