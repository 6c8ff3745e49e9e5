/*
 * Runs a queue of order lines in which only the head counts down. Update lowers targetTime, and at
 * zero OnDelivertDone takes the head off, starts DropBoxes for it and sets the time for the next
 * line. Skipping and loading only change targetTime, so their deliveries take the same path
 * through Update. Reward boxes are separate from the queue and are limited to one by
 * haveRewardBox, which CardBox also sets and clears.
 */
#include "src/floor/DeliveryManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/locale/NumberFormat.h"
#include "engine/ui/Label.h"
#include "src/core/CommonHelper.h"
#include "src/core/CurrentEngine.h"
#include "src/core/HudNotices.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/SpeedBoost.h"
#include "src/floor/CardBox.h"
#include "src/floor/PoolingController.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::GamePlay {

namespace {

DeliveryManager* current = nullptr;

// A missing item or an energy cost of 0 falls back to the default price.
float SkipPrice(const ProductSOData* head) {
  return static_cast<float>(head && head->energyCost != 0 ? head->energyCost : DeliveryManager::kDefaultSkipEnergy);
}

}  // namespace

DeliveryManager* DeliveryManager::instance() {
  return current;
}

// The panel is hidden before LoadData, which shows it again if a delivery is restored. The
// supplier asks instance() on each call, so it yields null once this manager is destroyed.
void DeliveryManager::Awake() {
  ShowView(false);
  current = this;
  Supplied<DeliveryRecord>::Supply([]() -> DeliveryRecord* { return instance(); });
  LoadData();
}

void DeliveryManager::OnDestroy() {
  // A newer manager may already have taken the place; it must not be cleared.
  if (current == this) current = nullptr;
}

void DeliveryManager::ShowView(bool show) {
  if (auto* view = deliveryView.get()) view->SetActive(show);
}

void DeliveryManager::ShowPrice() {
  if (auto* label = energyCost.get()) label->text = engine::NumberFormat::General(static_cast<int64_t>(currentE));
}

// Adding lines resets the head too: with 20 s left of 60, a new order puts it back to 60. A head
// without an item gets 0 and is due at the next Update.
void DeliveryManager::SetupADelivery(const std::vector<CardItem>& aList) {
  if (aList.empty()) return;
  listDeliveryItems.insert(listDeliveryItems.end(), aList.begin(), aList.end());
  const ProductSOData* head = listDeliveryItems.front().item;
  targetTime = head ? head->deliveryTime : 0;
  ShowView(true);
  currentE = SkipPrice(head);
  ShowPrice();
  hasItem = true;
}

void DeliveryManager::Update() {
  if (!hasItem || listDeliveryItems.empty()) return;
  // Tested before the subtraction, so a countdown that passes zero in this frame delivers in the
  // next one. The label clamps at zero for the frame between.
  if (targetTime <= 0) {
    hasItem = false;
    OnDelivertDone();
    return;
  }
  targetTime -= time().deltaTime() * SpeedBoost::GameSpeed();
  if (auto* label = textTimeCount.get()) {
    const float left = std::max(0.0f, targetTime);
    // 125.7 s left gives 2 minutes and 5 seconds, shown with two digits each.
    const int minutes = static_cast<int>(std::floor(left / 60));
    const int seconds = static_cast<int>(std::floor(std::fmod(left, 60.0f)));
    auto& locale = engine().RequireService<engine::Localization>();
    label->text = locale.Format(textTimeCountKey, engine::NumberFormat::TwoDigits(minutes),
                                engine::NumberFormat::TwoDigits(seconds));
  }
  currentE = SkipPrice(listDeliveryItems.front().item);
  ShowPrice();
}

// If the energy cannot be spent, the countdown goes on and the HUD suggests getting more.
// Otherwise only the time is zeroed, and Update makes the delivery.
void DeliveryManager::OnSkipEnergyClick() {
  if (!hasItem || listDeliveryItems.empty()) return;
  if (!PlayerDataPref::userData().SpendEnergy(static_cast<int>(currentE))) {
    if (auto* hud = HudNotices::Current()) hud->ShowSuggestEnergy("skip_delivery");
    return;
  }
  targetTime = 0;
}

void DeliveryManager::OnDelivertDone() {
  if (listDeliveryItems.empty()) return;
  if (TutorialManager::currentStep() == 16)
    if (auto* tutorial = TutorialManager::instance()) tutorial->OrderProduct();
  if (auto* hud = HudNotices::Current()) hud->ShowMessage("_shipSuccess", HudNotices::Tone::Good);
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayShipNoti();
  // Copied before the erase, which destroys the original.
  const CardItem line = listDeliveryItems.front();
  listDeliveryItems.erase(listDeliveryItems.begin());
  StartRoutine(DropBoxes(line));
  if (listDeliveryItems.empty()) {
    ShowView(false);
    hasItem = false;
  } else {
    const ProductSOData* head = listDeliveryItems.front().item;
    // The next line starts with its own full delivery time.
    targetTime = head ? head->deliveryTime : 0;
    hasItem = true;
  }
}

// Takes the line by value because the routine outlives the call that started it. Boxes come
// kBoxInterval apart, so 10 take about a second, and each is shifted by up to 0.5 per axis so that
// they do not all appear at one point. A failed spawn ends the whole line.
engine::Routine DeliveryManager::DropBoxes(CardItem line) {
  const ProductSOData* product = line.item;
  PoolingController* pool = PoolingController::Instance();
  engine::SceneNode* spot = spawnPosition ? spawnPosition.get() : &node();
  for (int i = 0; product && pool && i < line.count; ++i) {
    auto& rng = CurrentEngine().random();
    const engine::Vec3 offset(rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f));
    CardBox* box = pool->SpawnCardBox(product->boxTemplate, spot->position() + offset, engine::Quat(1, 0, 0, 0), spot);
    if (!box) {
      engine::LogError("delivery of {}: no box template \"{}\"; {} boxes not delivered", product->name,
                       product->boxTemplate, line.count - i);
      co_return;
    }
    box->Init(product, false, 0);
    if (i == 0 && TutorialManager::currentStep() == 17)
      if (auto* tutorial = TutorialManager::instance()) tutorial->ShowTutorialBox(box->node());
    co_await engine::WaitSeconds{kBoxInterval};
  }
}

void DeliveryManager::SpawnBoxReward() {
  if (haveRewardBox) return;
  const ItemDataList* catalogue = ItemDataList::Instance();
  const auto& owned = PlayerDataPref::userData().storeLicense;
  if (!catalogue || catalogue->listLicense.empty()) return;
  const size_t k = owned.size();
  // The number of licences owned is the index of the next one: with 3 owned it is listLicense[3],
  // the fourth. Once the list is used up, the last owned licence serves instead.
  const LicenseSOData* licence = k < catalogue->listLicense.size() ? catalogue->listLicense[k]
                                 : k > 0                           ? owned.back()
                                                                   : nullptr;
  if (!licence || licence->items.empty()) return;
  // The result is dereferenced directly, so the check for an empty item list above must stay ahead
  // of it.
  const ProductSOData* product = *CommonHelper::RandomToList(licence->items);
  if (k == 1) {
    // A new store's first reward is something for the shelf it already has.
    product = nullptr;
    // Takes the first shelf product in the list, not a random one; if there is none, no reward
    // appears.
    for (const ProductSOData* p : licence->items)
      if (p && p->display == DISPLAY_POSITION::Shelf) {
        product = p;
        break;
      }
  }
  PoolingController* pool = PoolingController::Instance();
  engine::SceneNode* spot = spawnRewardBoxPosition ? spawnRewardBoxPosition.get() : &node();
  if (!product || !pool) return;
  CardBox* box = pool->SpawnCardBox(product->boxTemplate, spot->position(), engine::Quat(1, 0, 0, 0), spot);
  if (!box) {
    engine::LogError("reward box of {}: no box template \"{}\"", product->name, product->boxTemplate);
    return;
  }
  // Raised only once a box exists, so a failed spawn leaves the next call free to try again.
  haveRewardBox = true;
  box->isReward = true;
  box->Init(product, true, kRewardBoxSeconds);
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayNoti();
  if (auto* hud = HudNotices::Current()) hud->ShowMessage("_haveNewReward", HudNotices::Tone::Good);
}

void DeliveryManager::SaveData() const {
  PlayerDataPref::SaveDelivery(listDeliveryItems, targetTime);
}

void DeliveryManager::LoadData() {
  auto saved = PlayerDataPref::LoadDelivery();
  if (!saved || saved->cardItems.empty()) return;
  SetupADelivery(saved->cardItems);
  // A countdown that ran out as the game was saved delivers in the first frame: the lines are
  // paid for.
  targetTime = saved->currentTime > 0 ? saved->currentTime : 0;
}

}  // namespace Game::Scripts::GamePlay
