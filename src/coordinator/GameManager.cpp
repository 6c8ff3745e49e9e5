/*
 * Runs the gameplay scene from one component: Awake wires the loaded world together, Update counts
 * play time and autosaves, and the button handlers pass commands on to the player, the checkout,
 * the store sign or the tutorial. The autosave timer, a turn of the sign, the end of a day, a
 * pause and a quit all go through SaveGame, which gathers live state into the saved records and
 * commits them in one transaction. The outcome of that commit decides how soon the timer tries
 * again. Scene references may be null, so handlers test them before forwarding.
 */
#include "src/coordinator/GameManager.h"

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/SpriteCatalog.h"
#include "src/analytics/GameTracking.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/coordinator/GameSupplies.h"
#include "src/coordinator/GameTutorialStage.h"
#include "src/core/CatalogueIcons.h"
#include "src/core/CustomConfig.h"
#include "src/core/EconomyAudit.h"
#include "src/core/GameDataManager.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/BusinessController.h"
#include "src/customers/Checkout.h"
#include "src/customers/SaleBooking.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/MyStore.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tern_library/audio/AudioPlayer.h"
#include "src/tern_library/common/TweenHelper.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts {

using Tern_Library::NET::AdsManager;
using Tern_Library::NET::ConstValue;

// Null before Awake and again once the current coordinator is destroyed, so readers have to allow
// for both.
GameManager* GameManager::instance = nullptr;

namespace {
// Every entry a whole save writes, for the checksum in its log line.
const std::vector<std::string_view> kSavedKeys = {"SaveCardBoard", "IsX2Time",      "CurrentX2Time", "DeliveryData",
                                                  "userData",      "LevelProperty", "TimeProperty",  "EndDayData",
                                                  "TrashData",     "ShelfData",     "CashierData"};
}  // namespace

// The order is fixed: the instance and the supplies come first so later steps can already query
// the coordinator, then the saved data loads, and only then do the store, the cashiers and the
// tutorial initialise.
void GameManager::Awake() {
  instance = this;
  SupplyLowerFolders();
  if (const ItemDataList* catalogue = ItemDataList::Instance())
    RegisterCatalogueIcons(engine().RequireService<engine::SpriteCatalog>(), *catalogue);
  // The player record is replaced here, before any other gameplay component subscribes to it.
  if (auto* data = gameDataManager.get()) data->Init();
  // Has to follow the data manager's Init; taken earlier, the opening balance would come from the
  // record that Init replaces.
  EconomyAudit::Current().Begin(PlayerDataPref::userData().money);
  WireTracking();
  // Without a data manager the store is still initialised, with an empty shelf list.
  if (auto* s = store.get())
    s->Init(gameDataManager ? gameDataManager->ShelfDatas.list : std::vector<std::shared_ptr<ShelfData>>{});
  if (auto* cashiers = businessController.get()) cashiers->Init();
  if (auto* tutorial = tutorialManager.get()) {
    // This component owns the stage and the tutorial gets only a raw pointer, so the stage is in
    // place before Init and is taken back in OnDestroy.
    tutorialStage_ = std::make_unique<GameTutorialStage>(*this);
    tutorial->stage = tutorialStage_.get();
    tutorial->Init();
  }
  // The saved switches hold from the first note of the music on.
  if (auto* sound = Tern_Library::Audio::AudioPlayer::Ins()) {
    sound->ChangeVol("MUSIC", PlayerDataPref::Music() ? 1 : 0);
    sound->ChangeVol("SOUND", PlayerDataPref::FxValue() ? 1 : 0);
  }
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayBackgroundMusic();
  if (auto* hud = MainUI::UIController::Instance()) {
    // Queued before ShowWaitingPanel so that the popup is among the panels waiting when it runs;
    // panels queued earlier stay ahead of it.
    if (hud->reviewPopup) hud->waitingShowPanel.push_back(hud->reviewPopup);
    hud->ShowWaitingPanel();
  }
}

// Clears only what still belongs to this object. If another coordinator has already taken over the
// instance or the tutorial's stage, that newer value stays; otherwise the tutorial would be left
// pointing at a stage that dies with this component.
void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (auto* tutorial = tutorialManager.get(); tutorial && tutorial->stage == tutorialStage_.get())
    tutorial->stage = nullptr;
}

void GameManager::Update() {
  const float dt = time().deltaTime();
  // Both play-time counters use the scaled frame time, so they stand still while the game clock is
  // stopped, unlike the autosave timer below.
  PlayerDataPref::levelProperty().play_time += dt;
  PlayerDataPref::timeProperty().play_time += dt;
  TellHowTheSaveOpened();
  // Real time: a panel that stops the game clock still lets the player earn and spend.
  sinceSave_ += time().unscaledDeltaTime();
  // The wait is 60 seconds normally and 10 after a failed save. SaveGame resets the timer on
  // either outcome, so a lasting failure is retried every 10 seconds and not on every frame.
  if (sinceSave_ >= (saveFailing_ ? kSaveRetrySeconds : kAutosaveSeconds)) SaveGame();
}

// Runs on the first Update, after Awake has finished. The flag is raised before the HUD is looked
// up, so there is a single attempt per coordinator.
void GameManager::TellHowTheSaveOpened() {
  if (toldHowSaveOpened_) return;
  toldHowSaveOpened_ = true;
  auto* hud = MainUI::UIController::Instance();
  if (!hud) return;
  switch (engine().prefs().backend().recovery()) {
    case engine::PrefRecovery::RestoredFromBackup:
      hud->ShowMessage("_saveRestoredFromBackup", hud->red);
      break;
    case engine::PrefRecovery::StartedFresh:
      hud->ShowMessage("_saveUnreadable", hud->red);
      break;
    case engine::PrefRecovery::None:
      break;
  }
}

// Falls back to 0 without a day cycle, which a caller cannot tell apart from a real hour of 0.
float GameManager::Hour() const {
  return dayNightCycle ? dayNightCycle->hour() : 0;
}

bool GameManager::DayClockRunning() const {
  return dayNightCycle && dayNightCycle->canUpdateTime;
}

float GameManager::HoursPerSecond() const {
  return dayNightCycle ? dayNightCycle->timeSpeed : 0.0f;
}

// Setting the flag while the clock already runs changes nothing, so callers need not ask
// DayClockRunning first.
void GameManager::StartDayClock() {
  if (dayNightCycle) dayNightCycle->canUpdateTime = true;
}

// This and the plain forwards below do nothing while no player is set. Controls reach them by
// name, so a new command also needs an entry in RegisterMethods.
void GameManager::OnPickUpClick() {
  if (player) player->PickUp();
}
void GameManager::RestoreItemOnDown() {
  if (player) player->OnRestoreItemDown();
}
void GameManager::RestoreItemOnUp() {
  if (player) player->OnRestoreItemUp();
}
void GameManager::OnOpenClick() {
  // At step 6 the tutorial hears of the press before the player opens the box; at other steps it
  // is not told from here.
  if (TutorialManager::currentStep() == 6 && tutorialManager) tutorialManager->OpenBox();
  if (player) player->OpenBox();
}
void GameManager::OnCloseClick() {
  if (player) player->CloseBox();
}
void GameManager::OnThrowClick() {
  if (player) player->Throw();
}
void GameManager::OnPlaceDown() {
  if (player) player->OnPlaceDown();
}
void GameManager::OnPlaceUp() {
  if (player) player->OnPlaceUp();
}
void GameManager::RemoveTrashItem() {
  if (player) player->RemoveCurrentTrash();
}

void GameManager::OnChangeStoreBoardClick() {
  GamePlay::StoreStatus* sign = storeStatus.get();
  if (!sign) return;
  // Read before ChangeStatus because the ad placement is named after what the press is about to
  // do: a sign at CLOSE means the store is opening, so BtnOpenStore is used.
  const bool closed = sign->status == GamePlay::StoreStatus::STATUS::CLOSE;
  CallInterAds(closed ? ConstValue::Inter::BtnOpenStore : ConstValue::Inter::BtnCloseStore);
  // No action was given to the ad call, so the sign turns as soon as that call returns, whether or
  // not the level gate let an ad through.
  sign->ChangeStatus();
  SaveGame();
}

void GameManager::OnEnterCheckOutClick() {
  CallInterAds(ConstValue::Inter::BtnStartCheckout);
  // Hidden here and shown again in OnLeaveCheckOutClick, so the two handlers have to stay a pair.
  if (joyStick) joyStick->SetActive(false);
  if (player && player->checkoutTable) player->checkoutTable->EnterCheckOut();
}

void GameManager::OnLeaveCheckOutClick() {
  CallInterAds(ConstValue::Inter::BtnExitCheckOut);
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
  if (joyStick) joyStick->SetActive(true);
  if (player && player->checkoutTable) player->checkoutTable->LeaveCheckOut();
  // LoadStep runs straight away on the press, while the tutorial's LeaveCheckout comes later, when
  // the move in PlayerLeaveCheckout has ended.
  if (tutorialManager) tutorialManager->LoadStep();
}

void GameManager::OnCashBackOK() {
  if (player && player->checkoutTable) player->checkoutTable->OnCashBack();
}
void GameManager::OnCashBackReset() {
  if (player && player->checkoutTable) player->checkoutTable->OnResetCashBack();
}
void GameManager::MoveShelfOnDown() {
  if (player) player->MoveShelfOnDown();
}
void GameManager::MoveShelfOnUp() {
  if (player) player->MoveShelfOnUp();
}
void GameManager::OnRotateClick(float r) {
  if (player) player->OnRotateShelf(r);
}
void GameManager::OnSellShelf() {
  if (player) player->OnSellShelf();
}
void GameManager::OnCancelShelf() {
  if (player) player->CancelMoveShelf();
}
void GameManager::OnDoneMoveClick() {
  if (player) player->OnDoneMoveShelf();
}
void GameManager::ActiveBusiness() {
  if (player) player->ActiveBusiness();
}

// The live objects save first and the data manager after them, all inside the transaction, so the
// single Commit covers everything written here.
bool GameManager::SaveGame() {
  engine::PrefStore& prefs = engine().prefs();
  // One commit for every record: a kill at any moment leaves this save or the one before.
  engine::PrefTransaction transaction(prefs);
  if (store) store->Save();
  if (boxLoader) boxLoader->Save();
  // Copied before the data manager's Save so that call sees the current hour and not the one from
  // the last save.
  if (dayNightCycle) PlayerDataPref::endDayData().time = dayNightCycle->hour();
  if (gameDataManager) gameDataManager->Save();
  // Logged before Commit, so the line appears for failed saves too. A record added to the save
  // needs its key in kSavedKeys to count in the digest.
  engine::LogInfo("saving the game at {:.3f} s of play: digest {:016x}, money {:.2f}", time().unscaledTime(),
                  prefs.Digest(kSavedKeys), PlayerDataPref::userData().money);
  const bool written = transaction.Commit();
  ReportSave(written);
  return written;
}

void GameManager::ReportSave(bool written) {
  // Any save restarts the count, including one from the sign, a pause or the day's end, so
  // autosaves are measured from the last attempt and not on a fixed beat.
  sinceSave_ = 0;
  auto* hud = MainUI::UIController::Instance();
  if (written) {
    // Success is announced only after a failure, which is why the flag is tested before it is
    // cleared; ordinary saves stay silent.
    if (saveFailing_ && hud) hud->ShowMessage("_saveWorksAgain", hud->green);
    saveFailing_ = false;
    return;
  }
  // What was not written stays pending; the next try (soon) writes it all.
  saveFailing_ = true;
  if (hud) hud->ShowMessage("_saveFailed", hud->red);
}

void GameManager::CallInterAds(ConstValue::Inter value, const std::function<void()>& action) {
  const UserData& user = PlayerDataPref::userData();
  const int showAdsLevel = CustomConfig::customConfigValue().showAdsLevel;
  // Two cases skip the ad and run the action directly: a store below the configured level, and a
  // level 2 store with exactly 100 experience. With showAdsLevel at 3, a level 2 store is always
  // skipped; with it at 2, that store asks for an ad at 99 experience but not at 100.
  if (user.storeLevel < showAdsLevel || (user.storeLevel == 2 && user.storeExp == 100)) {
    if (action) action();
    return;
  }
  AdsManager::ShowInterstitial(std::string(ConstValue::Name(value)), action);
}

void GameManager::CallRewardAds(ConstValue::Reward value, const std::function<void()>& action) {
  // The action is the reward here, so unlike the interstitial gate this path returns without
  // running it.
  if (!AdsManager::IsRewardedReady()) {
    if (auto* hud = MainUI::UIController::Instance()) hud->ShowMessage("_rewardLoadFail", hud->red);
    return;
  }
  AdsManager::ShowRewardVideo(std::string(ConstValue::Name(value)), action);
}

// Moves the player's node to the position over 0.2 seconds and releases the player only when the
// move completes, then tells the tutorial.
void GameManager::PlayerLeaveCheckout(const engine::Vec3& pos) {
  GamePlay::Character::Player* p = player.get();
  if (!p) return;
  // The callback runs later, when the scene may be gone, so it holds a reference that can be
  // tested for null instead of a bare this, and looks up the player and the tutorial afresh.
  engine::Ref<GameManager> self(this);
  Tern_Library::Common::TweenHelper::TweenMoveTime(p->node(), pos, 0.2f).OnComplete([self] {
    GameManager* gm = self.get();
    if (!gm) return;
    if (gm->player) gm->player->Release();
    if (gm->tutorialManager) gm->tutorialManager->LeaveCheckout();
  });
}

void GameManager::WireTracking() {
  engine::Ref<GameManager> self(this);
  // The hook is global and can be called after this scene has ended; it then counts 0 boxes, as it
  // does without a box loader.
  GameTracking::countNewBoxes = [self] {
    const GameManager* gm = self.get();
    if (!gm || !gm->boxLoader) return 0;
    int fresh = 0;
    for (const GamePlay::CardBox* box : gm->boxLoader->Boxes()) fresh += box && box->isNewBox ? 1 : 0;
    return fresh;
  };
  // The funnel's customers are the ones the player serves, not a hired cashier's.
  GamePlay::SaleBooking::Of(engine()).booked().AddListener(
      [](const GamePlay::Sale& sale) {
        const int drop = PlayerDataPref::DropTracking();
        // A sale moves the funnel only while the saved drop point lies between kDropCustomer1 and
        // kDropCustomer5, both included. Outside that range sales leave it alone.
        if (sale.kind != GamePlay::SaleKind::Cashier && drop >= GameTracking::kDropCustomer1 &&
            drop <= GameTracking::kDropCustomer5)
          GameTracking::ReachDropPoint(drop);
      },
      this);
}

void GameManager::CleanStore() {
  if (boxLoader) boxLoader->ClearEmptyBox();
  if (store) store->ClearTrash();
  // The saved list is emptied along with the trash in the scene so the two agree. This method does
  // not call SaveGame itself.
  PlayerDataPref::trashDataList().trashDatas.clear();
  // The clean-store gauge comes with the popups work; it reads the emptied lists.
}

// The old day is reported before its record is replaced, and the save comes after the replacement
// so it holds the new day. The backup is taken only when that save was written.
void GameManager::OnEndDay() {
  if (dayNightCycle) dayNightCycle->SetNewDay();
  if (storeStatus) storeStatus->SetMat();
  EndDayData& day = PlayerDataPref::endDayData();
  GameTracking::DayEnd(day.passDay);
  // The reference above names the very record being overwritten, but the argument is worked out
  // first: a passDay of 4 hands 5 to NewDay.
  PlayerDataPref::endDayData() = EndDayData::NewDay(day.passDay + 1);
  // After the count rose: the new day's number.
  GameTracking::DayStart();
  PlayerDataPref::SaveDay();
  // The last few days' saves are kept beside the live one, in case it is ever lost.
  if (SaveGame()) engine().prefs().Backup();
  // Lets the end-of-day button be offered again for the new day.
  isShowEndDay = false;
}

// Mobile systems may kill a paused application without a quit call, so the pause is treated as the
// last chance to save. Resuming does nothing.
void GameManager::OnApplicationPause(bool paused) {
  if (paused) SaveGame();
}

void GameManager::OnApplicationQuit() {
  SaveGame();
}

// The strings are the names controls are wired by, so renaming a C++ method should leave its
// string alone unless the wiring changes too.
void GameManager::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("OnPickUpClick", &GameManager::OnPickUpClick);
  r.RegisterMethod("RestoreItemOnDown", &GameManager::RestoreItemOnDown);
  r.RegisterMethod("RestoreItemOnUp", &GameManager::RestoreItemOnUp);
  r.RegisterMethod("OnOpenClick", &GameManager::OnOpenClick);
  r.RegisterMethod("OnCloseClick", &GameManager::OnCloseClick);
  r.RegisterMethod("OnThrowClick", &GameManager::OnThrowClick);
  r.RegisterMethod("OnPlaceDown", &GameManager::OnPlaceDown);
  r.RegisterMethod("OnPlaceUp", &GameManager::OnPlaceUp);
  r.RegisterMethod("RemoveTrashItem", &GameManager::RemoveTrashItem);
  r.RegisterMethod("OnChangeStoreBoardClick", &GameManager::OnChangeStoreBoardClick);
  r.RegisterMethod("OnEnterCheckOutClick", &GameManager::OnEnterCheckOutClick);
  r.RegisterMethod("OnLeaveCheckOutClick", &GameManager::OnLeaveCheckOutClick);
  r.RegisterMethod("OnCashBackOK", &GameManager::OnCashBackOK);
  r.RegisterMethod("OnCashBackReset", &GameManager::OnCashBackReset);
  r.RegisterMethod("MoveShelfOnDown", &GameManager::MoveShelfOnDown);
  r.RegisterMethod("MoveShelfOnUp", &GameManager::MoveShelfOnUp);
  r.RegisterMethod("OnRotateClick", &GameManager::OnRotateClick);
  r.RegisterMethod("OnSellShelf", &GameManager::OnSellShelf);
  r.RegisterMethod("OnCancelShelf", &GameManager::OnCancelShelf);
  r.RegisterMethod("OnDoneMoveClick", &GameManager::OnDoneMoveClick);
  r.RegisterMethod("ActiveBusiness", &GameManager::ActiveBusiness);
}

}  // namespace Game::Scripts
