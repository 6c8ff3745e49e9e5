/*
 * Connects the queries declared by lower folders to the live coordinator. SupplyLowerFolders
 * installs one function per query, and each reads the static instance when asked, so answers
 * follow the coordinator without being set again. Two stateless adapters cover interfaces that
 * need calls translated: the player at a counter and the player's scene parts. They dereference
 * without testing, relying on their queries to return null while there is nothing behind them.
 */
#include "src/coordinator/GameSupplies.h"

#include "src/coordinator/GameManager.h"
#include "src/core/AdBreaks.h"
#include "src/core/DayClock.h"
#include "src/core/GameDataManager.h"
#include "src/customers/BusinessController.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/Checkout.h"
#include "src/customers/CounterPlayer.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/FloorPlayer.h"
#include "src/floor/MyStore.h"
#include "src/floor/StoreStatus.h"
#include "src/player/Player.h"
#include "src/player/PlayerRig.h"

namespace Game::Scripts {

namespace {

// The coordinator's player at a counter; the way out goes through the coordinator, which also
// tells the tutorial.
class CoordinatorCounterPlayer final : public GamePlay::CounterPlayer {
 public:
  // Looked up on every call because the static adapter outlives any one player; the query uses the
  // same lookup to decide whether to offer the adapter.
  static GamePlay::Character::Player* Player() {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->player.get() : nullptr;
  }
  // This and the overrides below need a live player. Fetch the adapter through its query for each
  // use: a kept pointer stays valid after the player is gone, but Player() then gives null.
  engine::SceneNode& Body() const override { return Player()->node(); }
  engine::SceneNode* View() const override { return Player()->cameraPoint.get(); }
  void Lock() override { Player()->Lock(); }
  void EnterCheckout() override { Player()->EnterCheckout(); }
  GamePlay::Checkout* WorkedCheckout() const override { return Player()->checkoutTable.get(); }
  // Returns before the player has arrived, since the coordinator's move takes 0.2 seconds and
  // releases the player at its end.
  void LeaveCheckout(const engine::Vec3& pos) override { GameManager::instance->PlayerLeaveCheckout(pos); }
};

// The coordinator's scene parts the player is wired to.
class CoordinatorPlayerRig final : public GamePlay::Character::PlayerRig {
 public:
  // A coordinator is guaranteed by the query, but the scene part itself may be unset, so callers
  // should test these pointers.
  engine::SceneNode* JoyStick() const override { return GameManager::instance->joyStick.get(); }
  engine::LayerMask LookMask() const override { return GameManager::instance->highHightMask; }
  engine::SceneNode* CarryPoint() const override { return GameManager::instance->fakeHand.get(); }
  engine::SceneNode* LooseBoxParent() const override { return GameManager::instance->boxSpawnPosition.get(); }
  // Takes the same path as the HUD button, so the ad gate and the save apply here too.
  void OnChangeStoreBoardClick() override { GameManager::instance->OnChangeStoreBoardClick(); }
};

}  // namespace

void SupplyLowerFolders() {
  // The coordinator implements this and the next three interfaces itself. Converting a null
  // instance to a base pointer gives null, so no test is needed.
  Supplied<DayClock>::Supply([]() -> DayClock* { return GameManager::instance; });
  Supplied<AdBreaks>::Supply([]() -> AdBreaks* { return GameManager::instance; });
  Supplied<WholeSave>::Supply([]() -> WholeSave* { return GameManager::instance; });
  Supplied<GamePlay::StoreCleaning>::Supply([]() -> GamePlay::StoreCleaning* { return GameManager::instance; });
  Supplied<GamePlay::BusinessController>::Supply([]() -> GamePlay::BusinessController* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->businessController.get() : nullptr;
  });
  Supplied<GameDataManager>::Supply([]() -> GameDataManager* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->gameDataManager.get() : nullptr;
  });
  // Hands out the coordinator's own listener list, so those who raise the signal and those who
  // listen share it; the pointer is good only while that coordinator lives.
  Supplied<GamePlay::TagPriceChanges>::Supply([]() -> GamePlay::TagPriceChanges* {
    GameManager* gm = GameManager::instance;
    return gm ? &gm->_OnChangeTagPrice : nullptr;
  });
  // The same player object answers here and for HudPlayer below, each time through a different
  // interface.
  Supplied<GamePlay::FloorPlayer>::Supply([]() -> GamePlay::FloorPlayer* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->player.get() : nullptr;
  });
  Supplied<GamePlay::CounterPlayer>::Supply([]() -> GamePlay::CounterPlayer* {
    static CoordinatorCounterPlayer atCounter;
    return CoordinatorCounterPlayer::Player() ? &atCounter : nullptr;
  });
  Supplied<MainUI::CashOutMainUI>::Supply([]() -> MainUI::CashOutMainUI* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->cashOutMainUI.get() : nullptr;
  });
  Supplied<MainUI::HudPlayer>::Supply([]() -> MainUI::HudPlayer* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->player.get() : nullptr;
  });
  // Tests only the coordinator, because the rig reads the coordinator's fields and not the player.
  Supplied<GamePlay::Character::PlayerRig>::Supply([]() -> GamePlay::Character::PlayerRig* {
    static CoordinatorPlayerRig rig;
    return GameManager::instance ? &rig : nullptr;
  });
  Supplied<GamePlay::MyStore>::Supply([]() -> GamePlay::MyStore* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->store.get() : nullptr;
  });
  Supplied<GamePlay::BoxLoader>::Supply([]() -> GamePlay::BoxLoader* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->boxLoader.get() : nullptr;
  });
  Supplied<GamePlay::StoreStatus>::Supply([]() -> GamePlay::StoreStatus* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->storeStatus.get() : nullptr;
  });
  // Has a query of its own because a plain scene node type would not say which node is meant.
  GamePlay::BoxLoader::LooseBoxParent::Supply([]() -> engine::SceneNode* {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->boxSpawnPosition.get() : nullptr;
  });
}

}  // namespace Game::Scripts
