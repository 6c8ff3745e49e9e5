#include "src/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/locale/NumberFormat.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "src/autoplay/AutoPlayStats.h"
#include "src/autoplay/StorePlan.h"
#include "src/computer/Cart.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/HireCashierItem.h"
#include "src/computer/LicenseItem.h"
#include "src/computer/LicensesView.h"
#include "src/computer/ManagementView.h"
#include "src/computer/ProductView.h"
#include "src/computer/SectionItem.h"
#include "src/computer/SectionView.h"
#include "src/computer/ServiceView.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/coordinator/GameManager.h"
#include "src/core/CommonHelper.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/core/SectionSOData.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/Checkout.h"
#include "src/customers/Customer.h"
#include "src/customers/PaymentScreen.h"
#include "src/customers/SalesTotals.h"
#include "src/floor/BoxLoader.h"
#include "src/floor/CardBox.h"
#include "src/floor/DeliveryManager.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/floor/MyStore.h"
#include "src/floor/ProductItem.h"
#include "src/floor/StoreStatus.h"
#include "src/hud/CleanStoreUI.h"
#include "src/hud/DailyRevPanel.h"
#include "src/hud/HireCashierPopup.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/RemoveAdsPopup.h"
#include "src/hud/ReviewPopup.h"
#include "src/hud/SuggestPanel.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::AutoPlay {

namespace {

using GamePlay::CardBox;
using GamePlay::Checkout;
using GamePlay::DisplayPack;
using Character = GamePlay::Character::Player;

// Distances in metres. The player's look probe reaches 3 m; every target is looked at from
// well inside that.
constexpr float kBoxReach = 1.2f;
constexpr float kSlotReach = 1.4f;
constexpr float kCorner = 0.35f;
// A walk gives up after this many frames (a long walk across the store takes about 300).
constexpr int kWalkFrames = 900;
// Frames a task waits for a button the game should offer by now.
constexpr int kButtonFrames = 90;
// The line at a counter this long calls the player back at once.
constexpr int kLongLine = 3;
// Where unfinished boxes are put away: the back corner, clear of customers' paths.
const engine::Vec3 kStorage{-8.5f, 0, 14.2f};
const engine::Vec3 kStorageWall{-9.9f, 0.4f, 15.5f};
// The cash drawer, largest first, in cents.
struct Denomination {
  const char* button;
  int cents;
};
constexpr Denomination kDrawer[] = {{"Note_100", 10000}, {"Note_50", 5000}, {"Note_20", 2000}, {"Note_10", 1000},
                                    {"Note_5", 500},     {"Note_1", 100},   {"Coin_50c", 50},  {"Coin_25c", 25},
                                    {"Coin_10c", 10},    {"Coin_5c", 5},    {"Coin_1c", 1}};

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

/// A money text as shown ("$4.35", "<color=#00FF07>$1.20</color>") in cents; -1 when unreadable.
long CentsOf(const std::string& text) {
  std::string digits;
  bool inTag = false;
  for (char ch : text) {
    if (ch == '<') inTag = true;
    if (!inTag && ((ch >= '0' && ch <= '9') || ch == '.')) digits += ch;
    if (ch == '>') inTag = false;
  }
  if (digits.empty()) return -1;
  char* end = nullptr;
  const double v = std::strtod(digits.c_str(), &end);
  if (end == digits.c_str() || !std::isfinite(v)) return -1;
  return std::lround(v * 100.0);
}

std::string CentsText(long cents) {
  const std::string whole = std::to_string(cents / 100);
  const long rest = cents % 100;
  return whole + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

bool Owned(const LicenseSOData* l) {
  const auto& owned = PlayerDataPref::userData().storeLicense;
  return std::find(owned.begin(), owned.end(), l) != owned.end();
}

engine::Vec3 Middle(engine::SceneNode& n) {
  if (auto* c = n.GetComponent<engine::Collider>()) return c->bounds().center;
  return n.position();
}

}  // namespace

// ---- Set-up and the frame --------------------------------------------------------------------

void AutoPlayer::Start() {
  ownedHands_ = std::make_unique<VirtualHands>(engine());
  hands_ = ownedHands_.get();
  StartRoutine(Run());
}

void AutoPlayer::OnDisable() {
  if (hands_) hands_->ReleaseAll();
}

void AutoPlayer::Update() {
  ++frame_;
  AutoPlayStats::Of(engine()).Spend(activity_, time().deltaTime());
}

void AutoPlayer::Count(const std::string& kind) {
  AutoPlayStats::Of(engine()).Count(kind);
}

bool AutoPlayer::Ready() const {
  auto* gm = GameManager::instance;
  return gm && gm->player && gm->store && gm->player->cameraPoint && MainUI::UIController::Instance() &&
         engine::Camera::Main();
}

Character& AutoPlayer::player() const {
  return *GameManager::instance->player;
}
MainUI::UIController& AutoPlayer::hud() const {
  return *MainUI::UIController::Instance();
}
engine::Vec3 AutoPlayer::Feet() const {
  return player().node().position();
}

bool AutoPlayer::Shown(const engine::SceneNode* widget) const {
  return widget && widget->activeInHierarchy();
}
bool AutoPlayer::Shown(const engine::Ref<engine::SceneNode>& widget) const {
  return Shown(widget.get());
}

float AutoPlayer::Money() const {
  return PlayerDataPref::userData().money;
}
int AutoPlayer::Energy() const {
  return PlayerDataPref::userData().energy;
}

bool AutoPlayer::StoreOpen() const {
  const auto* sign = GameManager::instance->storeStatus.get();
  return sign && sign->status == GamePlay::StoreStatus::STATUS::OPEN;
}

float AutoPlayer::Hour() const {
  return GameManager::instance->Hour();
}

int AutoPlayer::LineAt(const Checkout& c) const {
  int n = 0;
  for (const auto& r : c.customerList)
    if (r) ++n;
  return n;
}

StorePlan AutoPlayer::See() const {
  StorePlan plan = StorePlan::Look();
  for (const auto& [id, until] : blacklist_)
    if (until > frame_) plan.unreachable.insert(id);
  return plan;
}

bool AutoPlayer::Blacklisted(const engine::Object* thing) const {
  if (!thing) return false;
  auto it = blacklist_.find(thing->instanceId());
  return it != blacklist_.end() && it->second > frame_;
}

void AutoPlayer::Blacklist(const engine::Object* thing, int frames) {
  if (thing) blacklist_[thing->instanceId()] = frame_ + frames;
}

// ---- Moves -------------------------------------------------------------------------------------

void AutoPlayer::Turn(float yaw, float pitch) {
  hands_->Turn(yaw, pitch, PlayerDataPref::PlayerSensitivity(), static_cast<float>(player().aa),
               static_cast<float>(player().ab));
}

bool AutoPlayer::TurnTowards(const engine::Vec3& point, float tolerance) {
  const engine::SceneNode& eye = *player().cameraPoint;
  const engine::Vec3 d = point - eye.position();
  const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
  const float wantPitch = std::clamp(glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), Character::kMinPitch + 1,
                                     Character::kMaxPitch - 1);
  const float yaw = engine::WrapAngle(wantYaw - player().node().localEulerAngles().y);
  const float pitch = wantPitch - player().Pitch();
  if (std::abs(yaw) <= tolerance && std::abs(pitch) <= tolerance) return true;
  Turn(std::clamp(yaw, -kTurnPerFrame, kTurnPerFrame), std::clamp(pitch, -kTurnPerFrame, kTurnPerFrame));
  return false;
}

engine::Vec3 AutoPlayer::StandNear(const engine::Vec3& target, const engine::Vec3& from, float distance) const {
  auto& nav = engine().RequireService<engine::NavMesh>();
  engine::Vec3 away(from.x - target.x, 0, from.z - target.z);
  if (glm::length(away) < 0.01f) away = engine::Vec3(0, 0, -1);
  away = glm::normalize(away);
  // The side facing the player first, then around the target until a spot is on the mesh.
  for (int i = 0; i < 8; ++i) {
    const int step = (i + 1) / 2;  // 0, 1, 1, 2, 2...: alternately left and right, wider each pair
    const float angle = glm::radians(45.0f * static_cast<float>(step) * (i % 2 ? 1.0f : -1.0f));
    const engine::Vec3 dir(away.x * std::cos(angle) - away.z * std::sin(angle), 0,
                           away.x * std::sin(angle) + away.z * std::cos(angle));
    const engine::Vec3 spot(target.x + dir.x * distance, 0, target.z + dir.z * distance);
    if (auto hit = nav.SamplePosition(spot, 0.25f); hit && hit->hit) return hit->position;
  }
  return {target.x + away.x * distance, 0, target.z + away.z * distance};
}

engine::Vec3 AutoPlayer::StandAtSlot(const engine::Vec3& front) const {
  return StandNear(front, Feet(), kSlotReach);
}

engine::Routine AutoPlayer::WalkTo(engine::Vec3 target, float within) {
  arrived_ = false;
  auto& nav = engine().RequireService<engine::NavMesh>();
  auto plan = [&](std::vector<engine::Vec3>& corners) {
    corners.clear();
    engine::Vec3 from = Feet();
    if (auto on = nav.SamplePosition(from, 1.0f); on && on->hit) from = on->position;
    const engine::NavMeshPath path = nav.FindPath(from, target);
    if (path.status != engine::NavMeshPathStatus::PathInvalid)
      corners.assign(path.corners.begin() + (path.corners.empty() ? 0 : 1), path.corners.end());
    if (corners.empty()) corners.push_back(target);
    corners.back() = target;
  };
  std::vector<engine::Vec3> corners;
  plan(corners);
  size_t next = 0;
  engine::Vec3 checkpoint = Feet();
  int sinceCheckpoint = 0, unstick = 0, unstickSide = 1, replans = 0;
  for (int frame = 0; frame < kWalkFrames; ++frame) {
    const engine::Vec3 at = Feet();
    if (Flat(at, target) <= within) {
      arrived_ = true;
      break;
    }
    while (next + 1 < corners.size() && Flat(at, corners[next]) < kCorner) ++next;
    const engine::Vec3 aim = corners[next];
    const engine::Vec3 d(aim.x - at.x, 0, aim.z - at.z);
    const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
    const float yaw = engine::WrapAngle(wantYaw - player().node().localEulerAngles().y);
    // Eyes a little down while walking, as a person looks ahead.
    const float pitch = 8 - player().Pitch();
    Turn(std::clamp(yaw, -kTurnPerFrame, kTurnPerFrame), std::clamp(pitch, -kTurnPerFrame, kTurnPerFrame));
    const bool close = Flat(at, aim) < 1.0f;
    bool forward = std::abs(yaw) < (close ? 12.0f : 30.0f);
    int strafe = 0;
    if (unstick > 0) {
      --unstick;
      strafe = unstickSide;
      forward = unstick % 2 == 0;
    }
    hands_->Walk(forward, strafe);
    // Not getting anywhere: a box or a customer in the way. Step aside and plan again.
    if (++sinceCheckpoint >= 40) {
      if (Flat(Feet(), checkpoint) < 0.15f && replans < 6) {
        unstick = 20;
        unstickSide = -unstickSide;
        ++replans;
        plan(corners);
        next = 0;
      }
      checkpoint = Feet();
      sinceCheckpoint = 0;
    }
    co_await engine::NextFrame{};
  }
  hands_->StopWalking();
  if (!arrived_) Count("walkFailed");
}

engine::Routine AutoPlayer::LookAt(engine::Vec3 point, Predicate done, int maxFrames) {
  looked_ = false;
  for (int frame = 0; frame < maxFrames; ++frame) {
    const bool onTarget = TurnTowards(point, 1.0f);
    if (done ? done() : onTarget) {
      looked_ = true;
      break;
    }
    co_await engine::NextFrame{};
  }
  hands_->LiftLook();
}

engine::Routine AutoPlayer::ClearView() {
  Character& p = player();
  const engine::SceneNode& eye = *p.cameraPoint;
  const engine::Vec3 up = eye.position() + eye.forward() * 0.2f + engine::Vec3(0, 5, 0);
  for (int frame = 0; frame < 40 && p.highlightObj; ++frame) {
    TurnTowards(up, 1.0f);
    co_await engine::NextFrame{};
  }
  hands_->LiftLook();
}

engine::Routine AutoPlayer::PressWhenShown(engine::Ref<engine::SceneNode> widget, int maxFrames) {
  pressed_ = false;
  for (int frame = 0; frame < maxFrames && !pressed_; ++frame) {
    if (engine::SceneNode* w = widget.get(); w && Shown(w)) pressed_ = hands_->Press(*w);
    if (!pressed_) co_await engine::NextFrame{};
  }
}

engine::Routine AutoPlayer::Idle(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

// ---- The loop ----------------------------------------------------------------------------------

engine::Routine AutoPlayer::Run() {
  for (;;) {
    co_await engine::NextFrame{};
    if (!Ready()) continue;
    co_await Decide();
  }
}

engine::Routine AutoPlayer::Decide() {
  const int tutorial = TutorialStep();
  if (tutorial < TutorialManager::kCompleteTutorial) {
    co_await PlayTutorial();
    if (handled_) co_return;
  }
  if (PanelsOpen()) {
    co_await HandlePanels();
    co_return;
  }
  if (Shown(hud().btnEndDay)) {
    co_await EndDay();
    co_return;
  }
  Character& p = player();
  if (p.state == Character::STATE::CHECK_OUT) {
    co_await Serve();
    co_return;
  }
  if (p.state != Character::STATE::IDLE) {
    SetActivity("wait");
    co_await Idle(10);
    co_return;
  }
  if (CardBox* carried = p.targetCardbox.get()) {
    co_await StockFromBox(carried);
    co_return;
  }
  const StorePlan plan = See();
  int line = 0;
  for (const auto& c : GameManager::instance->store->checkoutTables)
    if (c && c->state != Checkout::STATE::AUTO) line = std::max(line, LineAt(*c));
  const bool open = StoreOpen();

  if (open && line >= kLongLine) {
    co_await Serve();
    co_return;
  }
  if (auto b = plan.NextBox(Feet(), false); b && (!open || plan.RestockUrgent() || line == 0)) {
    co_await StockFromBox(plan.boxes[*b].box);
    co_return;
  }
  // The tutorial waits for its own moments: the store opens at its step, orders and purchases come
  // once it has shown the computer.
  const bool ordersAllowed = tutorial >= TutorialManager::OrderProductStep;
  const bool managementAllowed = tutorial >= TutorialManager::OpenLaptop2;
  const bool extrasAllowed = tutorial >= TutorialManager::kCompleteTutorial;
  if (ordersAllowed && OrderDue(plan)) {
    co_await Order(plan.OrderList(OrderBudget(plan)));
    co_return;
  }
  if (managementAllowed && ManagementDue()) {
    co_await Manage();
    co_return;
  }
  if (GamePlay::Business* candidate = extrasAllowed ? CandidateToHire() : nullptr) {
    co_await HireCandidate(candidate);
    co_return;
  }
  if (open && line > 0) {
    co_await Serve();
    co_return;
  }
  if (auto b = plan.NextBox(Feet(), true)) {
    co_await StockFromBox(plan.boxes[*b].box);
    co_return;
  }
  if (auto slot = SlotToPrice(plan)) {
    co_await SetPrice(slot);
    co_return;
  }
  if (extrasAllowed && CleanDue()) {
    co_await Clean();
    co_return;
  }
  if (extrasAllowed && SkipWorth(plan)) {
    co_await SkipDelivery();
    co_return;
  }
  // The day clock stands still until the store opens (after a restart it may read past 22:00);
  // without opening, that day would never end.
  const bool clockStopped = !GameManager::instance->DayClockRunning() && Hour() < 24;
  if (!open && (clockStopped || (Hour() < 22 && plan.ShelfUnits() > 0)) && tutorial >= TutorialManager::OpenShop) {
    co_await OpenStore();
    co_return;
  }
  if (open) {
    co_await Serve();
    co_return;
  }
  SetActivity("wait");
  co_await Idle(30);
}

// ---- Panels ------------------------------------------------------------------------------------

namespace {

template <class T>
T* PanelOf(const engine::Ref<MainUI::Panel>& panel) {
  return dynamic_cast<T*>(panel.get());
}

}  // namespace

bool AutoPlayer::PanelsOpen() const {
  const MainUI::UIController& h = hud();
  const auto* removeAds = PanelOf<MainUI::RemoveAdsPopup>(h.removeAdsPopup);
  const auto* review = PanelOf<MainUI::ReviewPopup>(h.reviewPopup);
  return (h.setPriceView && h.setPriceView->shown()) || (h.suggestPanel && h.suggestPanel->shown()) ||
         (h.uIStoreController && h.uIStoreController->IsOpen()) || (h.levelUpPanel && h.levelUpPanel->isShown()) ||
         (h.dailyRevPanel && h.dailyRevPanel->isOpen()) || (h.hireCashierPopup && h.hireCashierPopup->shown()) ||
         (removeAds && removeAds->isShown()) || (review && review->isShown());
}

engine::Routine AutoPlayer::HandlePanels() {
  MainUI::UIController& h = hud();
  hands_->ReleaseAll();
  const std::string resumed = activity_;
  // The level-up panel stops the game clock until its reward is taken; the doubled reward
  // needs a video, which this player does not watch.
  if (auto* panel = h.levelUpPanel.get(); panel && panel->isShown()) {
    SetActivity("reward");
    co_await PressCalling(engine::Ref<engine::SceneNode>(&panel->node()), "Hide", kButtonFrames);
    if (pressed_) Count("takeReward");
    co_await Idle(3);
  }
  if (auto* report = h.dailyRevPanel.get(); report && report->isOpen()) {
    SetActivity("endDay");
    // The tax comes back for energy while energy is plentiful; otherwise the report is closed.
    const bool refund = report->taxTaken > 0 && report->energyCost <= Energy() - 2 * kEnergyReserve;
    co_await PressCalling(engine::Ref<engine::SceneNode>(&report->node()), refund ? "FreeTax" : "NoThanks",
                          kButtonFrames);
    if (pressed_) Count(refund ? "refundTax" : "closeReport");
    if (!pressed_ && refund)
      co_await PressCalling(engine::Ref<engine::SceneNode>(&report->node()), "NoThanks", kButtonFrames);
    co_await Idle(3);
  }
  if (auto* popup = h.hireCashierPopup.get(); popup && popup->shown()) co_await HirePopup();
  // Offers of purchases and reviews are declined.
  if (auto* offer = PanelOf<MainUI::RemoveAdsPopup>(h.removeAdsPopup); offer && offer->isShown()) {
    co_await PressCalling(engine::Ref<engine::SceneNode>(&offer->node()), "Hide", kButtonFrames);
    if (pressed_) Count("closeOffer");
  }
  if (auto* review = PanelOf<MainUI::ReviewPopup>(h.reviewPopup); review && review->isShown()) {
    co_await PressCalling(engine::Ref<engine::SceneNode>(&review->node()), "Hide", kButtonFrames);
    if (pressed_) Count("closeReview");
  }
  if (auto* view = h.setPriceView.get(); view && view->shown()) co_await PriceInPopup();
  if (auto* suggest = h.suggestPanel.get(); suggest && suggest->shown()) {
    // Nothing to watch or buy: close it.
    for (const char* content : {"MoneyContent/BtnClose", "EnergyContent/BtnClose"})
      if (engine::SceneNode* close = suggest->node().Find(content); close && Shown(close)) {
        hands_->Press(*close);
        Count("closeSuggestion");
      }
  }
  if (auto* computer = h.uIStoreController.get(); computer && computer->IsOpen()) co_await CloseComputer();
  co_await Idle(1);
  SetActivity(resumed);
}

engine::SceneNode* AutoPlayer::ButtonCalling(engine::SceneNode& root, const std::string& method) {
  for (engine::Button* b : root.GetComponentsInChildren<engine::Button>()) {
    if (!b->node().activeInHierarchy()) continue;
    for (const auto& call : b->clickCalls)
      if (call.method == method) return &b->node();
  }
  return nullptr;
}

engine::Routine AutoPlayer::PressCalling(engine::Ref<engine::SceneNode> root, std::string method, int maxFrames) {
  pressed_ = false;
  // Popups fade in before they take taps; the wait is in frames, as the game clock may stand.
  for (int frame = 0; frame < maxFrames && !pressed_ && root; ++frame) {
    if (engine::SceneNode* button = ButtonCalling(*root, method)) pressed_ = hands_->Press(*button);
    if (!pressed_) co_await engine::NextFrame{};
  }
}

engine::Routine AutoPlayer::ScrollTo(engine::Ref<engine::ScrollRect> list, engine::Ref<engine::SceneNode> row) {
  auto& ui = engine().RequireService<engine::UiEventSystem>();
  for (int tries = 0; tries < 12 && list && row; ++tries) {
    ui.UpdateLayout();
    auto* viewport = list->viewport ? list->viewport.get() : nullptr;
    auto* rowRect = row->GetComponent<engine::RectTransform>();
    if (!viewport || !rowRect) break;
    const engine::UiRect view = viewport->screenRect();
    const engine::UiRect r = rowRect->screenRect();
    if (r.min.y >= view.min.y - 0.5f && r.max.y <= view.max.y + 0.5f) break;
    const engine::Vec2 from = view.center();
    const float shift = std::clamp(r.center().y - view.center().y, -0.4f * view.height(), 0.4f * view.height());
    ui.Drag(from, {from.x, from.y - shift}, 6);
    Count("scroll");
    for (int i = 0; i < 10; ++i) co_await engine::NextFrame{};
    if (list) list->StopMovement();
  }
}

engine::Routine AutoPlayer::EndDay() {
  SetActivity("endDay");
  hands_->ReleaseAll();
  co_await PressWhenShown(hud().btnEndDay, kButtonFrames);
  if (pressed_) Count("endDay");
  co_await Idle(5);
}

// ---- Boxes and slots ---------------------------------------------------------------------------

engine::Routine AutoPlayer::StockFromBox(engine::Ref<CardBox> target) {
  SetActivity("stock");
  Character& p = player();
  MainUI::UIController& h = hud();
  if (!target) co_return;
  if (p.targetCardbox.get() != target.get()) {
    // To the box, eyes on its top, and pick it up once the button is offered.
    const engine::Vec3 at = target->node().position();
    co_await WalkTo(StandNear(at, Feet(), kBoxReach), 0.35f);
    if (!target) co_return;
    const engine::Vec3 top = target->node().position() + engine::Vec3(0, target->GetSize().y * 0.9f, 0);
    co_await LookAt(
        top,
        [&] {
          engine::SceneNode* seen = p.highlightObj.get();
          return seen && target && seen == &target->node() && Shown(h.btnPickUp);
        },
        kButtonFrames);
    if (!looked_ || !target) {
      Blacklist(target.get(), 600);
      co_return;
    }
    hands_->Press(*h.btnPickUp);
    Count("pickUp");
    for (int i = 0; i < 60 && target && !target->isPicked; ++i) co_await engine::NextFrame{};
    if (!target || p.targetCardbox.get() != target.get()) co_return;
  }
  if (!target->isOpen) {
    co_await PressWhenShown(h.btnOpen, kButtonFrames);
    if (pressed_) Count("openBox");
    for (int i = 0; i < 30 && target && !target->isOpen; ++i) co_await engine::NextFrame{};
  }
  // Slot after slot until the box is empty or nothing wants its product.
  const int unitsAtStart = target->UnitCount();
  for (int visit = 0; visit < 6 && target && target->UnitCount() > 0 && target->isOpen; ++visit) {
    const StorePlan plan = See();
    const auto slotIndex = plan.SlotFor(target->ItemData());
    if (!slotIndex) break;
    const SlotSeen seen = plan.slots[*slotIndex];
    engine::Ref<DisplayPack> slot = seen.slot;
    if (Blacklisted(slot.get())) break;
    co_await WalkTo(StandAtSlot(seen.front), 0.3f);
    co_await LookAt(
        seen.front, [&] { return slot && p.targetDisplayPack.get() == slot.get() && Shown(h.btnPlace); },
        kButtonFrames);
    if (!looked_ || !slot) {
      Blacklist(slot.get(), 600);
      continue;
    }
    hands_->Hold(*h.btnPlace);
    Count("place");
    const int capacity = std::max(1, plan.Capacity(*slotIndex));
    for (int i = 0; i < 40 * capacity + 60; ++i) {
      co_await engine::NextFrame{};
      if (!target || target->UnitCount() == 0 || !slot) break;
      if (static_cast<int>(slot->listItems.size()) >= slot->Capacity() && slot->HaveProduct()) break;
      if (!Shown(h.btnPlace)) break;
    }
    hands_->Release();
    co_await Idle(3);
    co_await HandlePanels();
  }
  // A trip that placed nothing is not tried again soon with this box: it would only be carried
  // back and forth.
  if (target && target->UnitCount() >= unitsAtStart) Blacklist(target.get(), 1800);
  co_await PutAwayBox();
}

engine::Routine AutoPlayer::PutAwayBox() {
  Character& p = player();
  MainUI::UIController& h = hud();
  engine::Ref<CardBox> box = p.targetCardbox.get();
  if (!box) co_return;
  if (box->UnitCount() == 0) {
    engine::SceneNode* bin = scene().FindWithTag("Recbin");
    if (bin) {
      const engine::Vec3 binAt = bin->position();
      co_await WalkTo(StandNear(binAt, Feet(), 1.4f), 0.35f);
      co_await LookAt(
          binAt + engine::Vec3(0, 0.2f, 0), [&] { return p.highlightObj.get() == bin && Shown(h.btnThrowTrash); },
          kButtonFrames);
      if (looked_) {
        hands_->Press(*h.btnThrowTrash);
        Count("throwBox");
        co_await Idle(2);
        co_return;
      }
    }
  }
  // Units left and no slot for them (or no bin in reach): the box waits in the back corner.
  co_await WalkTo(kStorage, 0.5f);
  co_await LookAt(kStorageWall, {}, 60);
  if (box && p.targetCardbox.get() == box.get()) {
    co_await PressWhenShown(h.btnDropBox, kButtonFrames);
    if (pressed_) Count("dropBox");
  }
  co_await Idle(2);
}

// ---- Prices ------------------------------------------------------------------------------------

engine::Ref<DisplayPack> AutoPlayer::SlotToPrice(const StorePlan& plan) const {
  if (frame_ < nextPriceCheck_) return {};
  for (const SlotSeen& s : plan.slots) {
    if (s.count == 0 || !s.product || Blacklisted(s.slot.get())) continue;
    if (s.product->GetTagPrice() < s.product->marketPrice) return s.slot;
  }
  return {};
}

engine::Routine AutoPlayer::SetPrice(engine::Ref<DisplayPack> slot) {
  SetActivity("price");
  Character& p = player();
  MainUI::UIController& h = hud();
  if (!slot || !slot->displayPrice) co_return;
  const engine::Vec3 label = slot->displayPrice->node().position();
  co_await WalkTo(StandAtSlot(slot->node().TransformPoint({0, 0.2f, 0.34f})), 0.3f);
  co_await LookAt(
      label,
      [&] { return slot && p.displayPrice && p.displayPrice.get() == slot->displayPrice.get() && Shown(h.btnSetPr); },
      kButtonFrames);
  if (!looked_) {
    Blacklist(slot.get(), 1800);
    co_return;
  }
  hands_->Press(*h.btnSetPr);
  for (int i = 0; i < 20 && !(h.setPriceView && h.setPriceView->shown()); ++i) co_await engine::NextFrame{};
  co_await PriceInPopup();
  // A price that could not be raised is not tried again for a while.
  nextPriceCheck_ = frame_ + 600;
}

engine::Routine AutoPlayer::PriceInPopup() {
  SetActivity("price");
  UIComputer::SetPriceView* view = hud().setPriceView.get();
  if (!view || !view->shown()) co_return;
  engine::SceneNode* content = view->content ? view->content.get() : &view->node();
  engine::SceneNode* ok = content->FindChild("BtnOk");
  engine::SceneNode* close = content->FindChild("BtnClose");
  co_await Idle(20);  // the popup's opening animation
  view = hud().setPriceView.get();
  if (!view || !view->shown()) co_return;
  // The popup shows the market price; a little above it is the first energy tier.
  const float target = std::min(CommonHelper::RoundToNearest(view->marketPrice * kPriceShare, 2), view->maxPrice);
  if (view->currentTagPrice + 0.005f < target && view->priceInput) {
    hands_->TypeInto(view->priceInput->node(), engine::NumberFormat::TwoDecimals(target));
    co_await Idle(2);
  }
  view = hud().setPriceView.get();
  if (!view || !view->shown()) co_return;
  // Short of energy: the market price itself costs none.
  const float free = std::min(view->marketPrice, view->maxPrice);
  if (view->energyCost > Energy() - kEnergyReserve && view->currentTagPrice + 0.005f < free && view->priceInput) {
    hands_->TypeInto(view->priceInput->node(), engine::NumberFormat::TwoDecimals(free));
    co_await Idle(2);
  }
  view = hud().setPriceView.get();
  if (!view || !view->shown()) co_return;
  const bool raised = view->tempTagPrice > view->currentTagPrice + 0.001f;
  if (raised && view->energyCost <= Energy() - kEnergyReserve && ok && hands_->Press(*ok)) {
    Count("setPrice");
  } else if (close) {
    hands_->Press(*close);
    Count("closePrice");
  }
  co_await Idle(2);
}

// ---- The computer --------------------------------------------------------------------------------

float AutoPlayer::Savings() const {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return 0;
  const int level = PlayerDataPref::userData().storeLevel;
  float cheapest = 0;
  for (const LicenseSOData* l : catalogue->listLicense)
    if (l && !Owned(l) && l->requiredLevel <= level && (cheapest == 0 || l->price < cheapest)) cheapest = l->price;
  return cheapest;
}

float AutoPlayer::HireSavings() const {
  // The first cashier comes before the next licence: a counter that runs by itself leaves the
  // player free to stock and order, which pays for the licence sooner. After that, help at the
  // counter is worth half the savings.
  if (AutoPlayStats::Of(engine()).actions.count("hireCashier") == 0) return 0;
  return Savings() / 2;
}

float AutoPlayer::OrderBudget(const StorePlan& plan) const {
  const float budget = Money() - Savings();
  // Bare shelves earn nothing: then the savings pay for stock too.
  if (budget < kMoneyReserve && plan.ShelfUnits() * 3 < plan.ShelfCapacity()) return Money();
  return budget;
}

bool AutoPlayer::OrderDue(const StorePlan& plan) const {
  if (frame_ < nextOrderCheck_) return false;
  return !plan.OrderList(OrderBudget(plan)).empty();
}

engine::Routine AutoPlayer::OpenComputer() {
  Character& p = player();
  MainUI::UIController& h = hud();
  arrived_ = false;
  engine::SceneNode* computer = scene().FindWithTag("Computer");
  if (!computer) co_return;
  const engine::Vec3 at = computer->position();
  co_await WalkTo(StandNear(at, {at.x, 0, at.z + 2}, 1.3f), 0.35f);
  co_await LookAt(
      at + engine::Vec3(0, 0.2f, 0), [&] { return p.highlightObj.get() == computer && Shown(h.btnComputer); },
      kButtonFrames);
  if (!looked_) co_return;
  hands_->Press(*h.btnComputer);
  for (int i = 0; i < 30 && !(h.uIStoreController && h.uIStoreController->IsOpen()); ++i) co_await engine::NextFrame{};
  co_await Idle(20);  // the window's opening animation
  arrived_ = h.uIStoreController && h.uIStoreController->IsOpen();
}

engine::Routine AutoPlayer::CloseComputer() {
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  if (!computer || !computer->IsOpen()) co_return;
  if (engine::SceneNode* close = computer->node().Find("MainContent/BtnClose")) {
    hands_->Press(*close);
    Count("closeComputer");
  }
  co_await Idle(2);
}

engine::Routine AutoPlayer::FillCart(std::vector<CardItem> lines) {
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  UIComputer::StoreView* store = computer ? computer->storeView.get() : nullptr;
  UIComputer::ProductView* list = store ? store->productView.get() : nullptr;
  if (!list) co_return;
  for (const CardItem& line : lines) {
    UIComputer::StoreItemView* row = nullptr;
    for (const auto& r : list->listItems)
      if (r && r->itemData == line.item) row = r.get();
    if (!row) continue;
    engine::SceneNode* add = row->node().FindChild("BtnAdd");
    engine::SceneNode* plus = row->node().FindChild("BtnPlus");
    engine::SceneNode* minus = row->node().FindChild("BtnMinus");
    if (!add || !plus || !minus) continue;
    // Rows below the list's window are dragged into it first, as a finger scrolls.
    engine::Ref<UIComputer::StoreItemView> keep(row);
    co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
    if (!keep) co_return;
    for (int guard = 0; guard < 20 && row->unitCount < line.count; ++guard) hands_->Press(*plus);
    for (int guard = 0; guard < 20 && row->unitCount > line.count; ++guard) hands_->Press(*minus);
    if (hands_->Press(*add)) Count("addToCart");
    co_await Idle(3);
  }
}

engine::Routine AutoPlayer::Order(std::vector<CardItem> lines) {
  SetActivity("order");
  if (lines.empty()) co_return;
  co_await OpenComputer();
  if (!arrived_) {
    nextOrderCheck_ = frame_ + 300;
    co_return;
  }
  co_await FillCart(lines);
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  UIComputer::Cart* cart = computer && computer->storeView ? computer->storeView->cart.get() : nullptr;
  const int before = computer ? computer->ordersPlaced : 0;
  if (cart && cart->btnBuy && !cart->datas.empty() && hands_->Press(cart->btnBuy->node())) {
    co_await Idle(3);
    if (computer && computer->ordersPlaced > before) {
      ++AutoPlayStats::Of(engine()).orders;
      Count("order");
    }
  }
  co_await HandlePanels();
  co_await CloseComputer();
  // Wait for what was ordered before looking at the list again.
  nextOrderCheck_ = frame_ + 120;
}

// ---- The store's sign, the delivery, cleaning -------------------------------------------------

engine::Routine AutoPlayer::OpenStore() {
  SetActivity("open");
  engine::SceneNode* sign = hud().btnChangeBoardStore.get();
  if (!sign || StoreOpen()) co_return;
  if (hands_->Press(*sign)) Count("openStore");
  co_await Idle(5);
}

bool AutoPlayer::SkipWorth(const StorePlan& plan) const {
  const auto* delivery = GamePlay::DeliveryManager::instance();
  if (!delivery || !delivery->hasItem || frame_ < nextSkipCheck_ || !StoreOpen()) return false;
  // Worth it while the shelves are nearly bare and the wait is long enough to matter.
  if (plan.ShelfUnits() * 10 > plan.ShelfCapacity() || delivery->targetTime < 8) return false;
  return Energy() - static_cast<int>(delivery->currentE) >= kEnergyReserve * 2;
}

engine::Routine AutoPlayer::SkipDelivery() {
  SetActivity("skip");
  nextSkipCheck_ = frame_ + 600;
  const auto* delivery = GamePlay::DeliveryManager::instance();
  engine::SceneNode* view = delivery ? delivery->deliveryView.get() : nullptr;
  engine::SceneNode* button = view ? view->FindChild("BtnSkipDelivery") : nullptr;
  if (button && Shown(button) && hands_->Press(*button)) Count("skipDelivery");
  co_await Idle(3);
}

bool AutoPlayer::CleanDue() const {
  const MainUI::CleanStoreUI* gauge = hud().cleanStoreUI.get();
  if (!gauge || gauge->energyCost <= 0 || gauge->energyCost > Energy()) return false;
  const engine::Image* fill = gauge->fill.get();
  // The gauge shows how clean the store is; cleaning waits until it is nearly used up, as every
  // piece of clutter costs the same energy. It may not wait past what the energy can pay,
  // though: clutter only grows, and then no clean would ever be affordable again.
  return (fill && fill->fillAmount() <= 0.2f) || gauge->energyCost >= Energy() - kEnergyReserve;
}

engine::Routine AutoPlayer::Clean() {
  SetActivity("clean");
  const MainUI::CleanStoreUI* gauge = hud().cleanStoreUI.get();
  if (gauge && gauge->clearButton && hands_->Press(gauge->clearButton->node())) Count("cleanStore");
  co_await Idle(3);
}

// ---- The counter -------------------------------------------------------------------------------

Checkout* AutoPlayer::CounterToServe() const {
  Checkout* best = nullptr;
  int bestLine = -1;
  for (const auto& r : GameManager::instance->store->checkoutTables) {
    Checkout* c = r.get();
    if (!c || c->state == Checkout::STATE::AUTO) continue;
    const int line = LineAt(*c);
    if (line >= bestLine) {
      best = c;
      bestLine = line;
    }
  }
  return best;
}

bool AutoPlayer::WorkAwayFromCounter(const StorePlan& plan, bool lineEmpty) const {
  if (!lineEmpty) return false;
  // The tutorial's serving steps end with the hand on the leave button; only empty shelves call
  // the player away before that.
  if (const int step = TutorialStep(); step == TutorialManager::CompleteCheckout1 ||
                                       step == TutorialManager::CompleteCheckout2 ||
                                       step == TutorialManager::TapCheckOutStep)
    return plan.RestockUrgent() || plan.NextBox(Feet(), false).has_value();
  if (plan.RestockUrgent() || OrderDue(plan) || SlotToPrice(plan) || CleanDue() || SkipWorth(plan)) return true;
  if (ManagementDue() || CandidateToHire()) return true;
  return plan.NextBox(Feet(), false).has_value();
}

engine::Routine AutoPlayer::Serve() {
  SetActivity("serve");
  Character& p = player();
  MainUI::UIController& h = hud();
  engine::Ref<Checkout> counter = p.state == Character::STATE::CHECK_OUT ? p.checkoutTable.get() : nullptr;
  if (!counter) {
    counter = CounterToServe();
    if (!counter) co_return;
    const engine::Vec3 standAt = counter->playerPoint ? counter->playerPoint->position() : counter->node().position();
    engine::SceneNode* body = counter->node().FindChild("Counter");
    const engine::Vec3 look = body ? Middle(*body) : counter->node().position();
    co_await WalkTo(standAt, 0.4f);
    // The player keeps the first counter it saw until its view leaves every target: with the
    // other counter still in mind, the eyes go up off everything first.
    if (counter && p.checkoutTable && p.checkoutTable.get() != counter.get()) co_await ClearView();
    co_await LookAt(
        look, [&] { return counter && p.checkoutTable.get() == counter.get() && Shown(h.btnCheckout); }, kButtonFrames);
    if (!looked_ || !counter) {
      Blacklist(counter.get(), 120);
      co_return;
    }
    hands_->Press(*h.btnCheckout);
    Count("enterCheckout");
    for (int i = 0; i < 60 && !Shown(h.btnLeave); ++i) co_await engine::NextFrame{};
  }
  auto& camera = *engine::Camera::Main();
  hands_->ReleaseAll();
  // A second at the counter before judging it idle: the line may be on its way.
  int idle = -60;
  for (int frame = 0; frame < 60 * 600 && counter; ++frame) {
    co_await engine::NextFrame{};
    if (!counter || p.state != Character::STATE::CHECK_OUT) co_return;
    if (PanelsOpen()) co_await HandlePanels();
    Checkout& c = *counter;
    GamePlay::Customer* customer = c.activeCustomer.get();
    const bool ready = customer && customer->status == GamePlay::Customer::STATUS::PAY && c.isReadyCheckout;
    if (c.state == Checkout::STATE::GET_PRODUCT && ready && !c.waitingProduct.empty()) {
      idle = 0;
      co_await Idle(12);  // the products settle on the counter
      // Scan: tap each product where the camera sees it.
      for (int guard = 0; guard < 40 && counter && !counter->waitingProduct.empty(); ++guard) {
        GamePlay::ProductItem* item = nullptr;
        for (const auto& r : counter->waitingProduct)
          if (r) {
            item = r.get();
            break;
          }
        if (!item) break;
        const engine::Vec3 s = camera.WorldToScreenPoint(Middle(item->node()));
        const engine::Vec2 point(s.x, s.y);
        if (s.z <= 0 || !hands_->WorldPoint(point)) {
          Count("scanMissed");
          break;
        }
        hands_->Tap(point);
        Count("scan");
        co_await Idle(6);
      }
      continue;
    }
    if (c.state == Checkout::STATE::GET_CASH && customer) {
      idle = 0;
      co_await Idle(10);  // the card or the cash is held out
      if (!counter || !counter->activeCustomer) continue;
      engine::SceneNode* pay =
          customer->payType == GamePlay::Customer::PAY_TYPE::CREDIT ? customer->creditCard.get() : customer->cash.get();
      if (!pay || !pay->activeInHierarchy()) continue;
      const engine::Vec3 s = camera.WorldToScreenPoint(Middle(*pay));
      if (s.z > 0 && hands_->WorldPoint({s.x, s.y})) {
        hands_->Tap({s.x, s.y});
        Count("takePayment");
      }
      co_await Idle(8);
      continue;
    }
    if (c.state == Checkout::STATE::PAY_BACK) {
      idle = 0;
      MainUI::CashOutMainUI* till = GameManager::instance->cashOutMainUI.get();
      GamePlay::PaymentScreen* screen = c.paymentScreen.get();
      if (!till || !screen) continue;
      const int64_t before = GamePlay::SalesTotals::Of(engine()).customersServed;
      if (Shown(till->objCredit)) {
        // The screen shows the total; it is typed on the keypad.
        const long cents = screen->creditTotal ? CentsOf(screen->creditTotal->text) : -1;
        if (cents < 0) continue;
        for (char ch : CentsText(cents)) {
          const std::string key = ch == '.' ? "KeyPoint" : std::string("Key") + ch;
          if (engine::SceneNode* k = till->objCredit->FindChild(key)) hands_->Press(*k);
          co_await Idle(2);
        }
        if (engine::SceneNode* confirm = till->objCredit->FindChild("Confirm")) hands_->Press(*confirm);
        co_await Idle(2);
        if (GamePlay::SalesTotals::Of(engine()).customersServed > before) {
          ++AutoPlayStats::Of(engine()).salesByCard;
          Count("cardSale");
        }
      } else if (Shown(till->objCash)) {
        // The change due as the screen shows it, laid out from the drawer, largest first.
        long cents = screen->cashChange ? CentsOf(screen->cashChange->text) : -1;
        if (cents < 0) continue;
        for (const Denomination& d : kDrawer)
          while (cents >= d.cents) {
            if (engine::SceneNode* b = till->objCash->FindChild(d.button)) hands_->Press(*b);
            cents -= d.cents;
            co_await Idle(2);
          }
        if (engine::SceneNode* confirm = till->objCash->FindChild("Confirm")) hands_->Press(*confirm);
        co_await Idle(2);
        if (GamePlay::SalesTotals::Of(engine()).customersServed > before) {
          ++AutoPlayStats::Of(engine()).salesByCash;
          Count("cashSale");
        } else if (engine::SceneNode* reset = till->objCash->FindChild("Reset")) {
          hands_->Press(*reset);
        }
      }
      continue;
    }
    // Nobody to serve: leave when something else wants doing, or another counter has the line.
    ++idle;
    if (idle % 15 != 0) continue;
    const bool lineEmpty = LineAt(c) == 0;
    bool leave = false;
    if (lineEmpty) {
      const StorePlan plan = See();
      // The day can end (its button is on the HUD behind the counter's buttons) or it is closing
      // time and nobody is left to come.
      leave = WorkAwayFromCounter(plan, true) || h.endDayShown || (!StoreOpen() && c.productItemList.empty());
      if (Checkout* other = CounterToServe(); other && other != &c && LineAt(*other) > 0) leave = true;
    }
    if (PointedAt() && PointedAt() == h.btnLeave.get()) leave = true;
    if (leave && c.productItemList.empty() && Shown(h.btnLeave)) {
      hands_->Press(*h.btnLeave);
      Count("leaveCheckout");
      for (int i = 0; i < 40 && p.state != Character::STATE::IDLE; ++i) co_await engine::NextFrame{};
      co_return;
    }
  }
}

}  // namespace Game::Scripts::AutoPlay

namespace Game::Scripts::AutoPlay {

// ---- Management: licences, expansions and services ---------------------------------------------

namespace {

UIComputer::ManagementView* Management() {
  auto* hud = MainUI::UIController::Instance();
  UIComputer::UIStoreController* computer = hud ? hud->uIStoreController.get() : nullptr;
  engine::SceneNode* page = computer ? computer->managementView.get() : nullptr;
  return page ? page->GetComponent<UIComputer::ManagementView>() : nullptr;
}

UIComputer::HireCashierItem* HireService() {
  UIComputer::ManagementView* m = Management();
  UIComputer::ServiceView* services = m ? m->serviceView.get() : nullptr;
  if (!services) return nullptr;
  for (const auto& item : services->items)
    if (auto* hire = dynamic_cast<UIComputer::HireCashierItem*>(item.get())) return hire;
  return nullptr;
}

/// The tab under `root` that shows `page`.
engine::SceneNode* TabOf(engine::SceneNode& root, const engine::SceneNode* page) {
  for (UIComputer::ComputerToggle* t : root.GetComponentsInChildren<UIComputer::ComputerToggle>(true))
    if (page && t->content.get() == page) return &t->node();
  return nullptr;
}

}  // namespace

bool AutoPlayer::ManagementDue() const {
  if (frame_ < nextManageCheck_) return false;
  const UserData& user = PlayerDataPref::userData();
  const float budget = Money() - kMoneyReserve;
  if (const ItemDataList* catalogue = ItemDataList::Instance()) {
    for (const LicenseSOData* l : catalogue->listLicense)
      if (l && !Owned(l) && l->requiredLevel <= user.storeLevel && l->price <= budget) return true;
    for (const SectionSOData* s : catalogue->listSection)
      if (s && !UIComputer::SectionItem::Owns(s) && s->requiredLevel <= user.storeLevel && s->price <= budget)
        return true;
  }
  const UIComputer::HireCashierItem* hire = HireService();
  return hire && !PlayerDataPref::WorkerHire() && hire->Unlocked() && hire->price <= Energy() - kEnergyReserve;
}

engine::Routine AutoPlayer::Manage() {
  SetActivity("manage");
  nextManageCheck_ = frame_ + 600;
  co_await OpenComputer();
  UIComputer::ManagementView* m = Management();
  if (!arrived_ || !m) co_return;
  engine::Ref<UIComputer::ManagementView> view(m);
  UIComputer::UIStoreController* computer = hud().uIStoreController.get();
  if (engine::SceneNode* tab = computer ? TabOf(computer->node(), computer->managementView.get()) : nullptr) {
    if (hands_->Press(*tab)) Count("tabManagement");
    co_await Idle(5);
  }
  if (view) co_await BuyLicences();
  if (view) co_await BuySections();
  if (view) co_await BuyServices();
  co_await HandlePanels();
  co_await CloseComputer();
}

engine::Routine AutoPlayer::BuyLicences() {
  UIComputer::ManagementView* m = Management();
  UIComputer::LicensesView* list = m ? m->licensesView.get() : nullptr;
  if (!list) co_return;
  if (engine::SceneNode* tab = TabOf(m->node(), &list->node())) hands_->Press(*tab);
  co_await Idle(5);
  for (size_t i = 0; m && i < list->listItems.size(); ++i) {
    engine::Ref<UIComputer::LicenseItem> row = list->listItems[i];
    // The row says what it costs and whether the level allows it (its cover).
    if (!row || !row->data || row->owned || !Shown(row->btnBuy) || Shown(row->btnRequired)) continue;
    if (row->data->price > Money() - kMoneyReserve) continue;
    co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
    if (!row || !row->btnBuy) break;
    const LicenseSOData* licence = row->data;
    hands_->Press(*row->btnBuy);
    co_await Idle(3);
    if (Owned(licence)) Count("buyLicence");
    m = Management();
  }
}

engine::Routine AutoPlayer::BuySections() {
  UIComputer::ManagementView* m = Management();
  UIComputer::SectionView* list = m ? m->sectionView.get() : nullptr;
  if (!list) co_return;
  const UserData& user = PlayerDataPref::userData();
  bool wanted = false;
  if (const ItemDataList* catalogue = ItemDataList::Instance())
    for (const SectionSOData* s : catalogue->listSection)
      wanted = wanted || (s && !UIComputer::SectionItem::Owns(s) && s->requiredLevel <= user.storeLevel &&
                          s->price <= Money() - kMoneyReserve);
  if (!wanted) co_return;
  if (engine::SceneNode* tab = TabOf(m->node(), &list->node())) hands_->Press(*tab);
  co_await Idle(5);
  for (size_t i = 0; m && i < list->listItems.size(); ++i) {
    engine::Ref<UIComputer::SectionItem> row = list->listItems[i];
    if (!row || !row->data || UIComputer::SectionItem::Owns(row->data) || !Shown(row->btnBuy)) continue;
    if (row->data->requiredLevel > user.storeLevel || row->data->price > Money() - kMoneyReserve) continue;
    co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
    if (!row || !row->btnBuy) break;
    const SectionSOData* section = row->data;
    hands_->Press(*row->btnBuy);
    co_await Idle(3);
    if (UIComputer::SectionItem::Owns(section)) Count("buySection");
    m = Management();
  }
}

engine::Routine AutoPlayer::BuyServices() {
  UIComputer::ManagementView* m = Management();
  UIComputer::ServiceView* services = m ? m->serviceView.get() : nullptr;
  UIComputer::HireCashierItem* hire = HireService();
  if (!services || !hire || PlayerDataPref::WorkerHire() || !hire->Unlocked() ||
      hire->price > Energy() - kEnergyReserve)
    co_return;
  if (engine::SceneNode* tab = TabOf(m->node(), &services->node())) hands_->Press(*tab);
  co_await Idle(5);
  hire = HireService();
  if (hire && Shown(hire->btnBuy) && !Shown(hire->btnRequired) && hands_->Press(*hire->btnBuy)) {
    co_await Idle(2);
    if (PlayerDataPref::WorkerHire()) Count("buyHireService");
  }
}

// ---- Hiring a cashier ----------------------------------------------------------------------------

bool AutoPlayer::CounterToSpare() const {
  // A counter is free while nobody runs it; the one the player stands at is busy until it leaves,
  // which it does to hire. Off the counters, one of the free ones stays the player's own.
  const size_t free = MainUI::HireCashierPopup::FreeCheckouts().size();
  const Character& p = player();
  const Checkout* own = p.state == Character::STATE::CHECK_OUT ? p.checkoutTable.get() : nullptr;
  const bool ownIsFree = !own || own->state == Checkout::STATE::NONE;
  return free >= (ownIsFree ? 2u : 1u);
}

float AutoPlayer::HireEnergy() const {
  using Popup = MainUI::HireCashierPopup;
  // Energy that is plentiful (as for the tax refund) goes into the hire to bring its price down.
  const Popup* popup = hud().hireCashierPopup.get();
  const float most = std::max(popup ? std::floor(popup->maxSlider) : Popup::kBaseEnergy, Popup::kBaseEnergy);
  return std::clamp(static_cast<float>(Energy() - 2 * kEnergyReserve), Popup::kBaseEnergy, most);
}

float AutoPlayer::HirePrice(float price) const {
  using Popup = MainUI::HireCashierPopup;
  return std::max(0.0f, price - (HireEnergy() - Popup::kBaseEnergy) * Popup::kDollarsPerEnergy);
}

GamePlay::Business* AutoPlayer::CandidateToHire() const {
  if (frame_ < nextHireCheck_ || !PlayerDataPref::WorkerHire()) return nullptr;
  GameManager* gm = GameManager::instance;
  GamePlay::BusinessController* controller = gm ? gm->businessController.get() : nullptr;
  if (!controller || !CounterToSpare()) return nullptr;
  // A candidate who only takes a video is passed by.
  GamePlay::Business* best = nullptr;
  for (const auto& r : controller->business) {
    GamePlay::Business* b = r.get();
    if (!b || !b->IsWaitingToHire() || b->price <= 0) continue;
    if (HirePrice(b->price) > Money() - HireSavings() - kMoneyReserve ||
        Energy() - MainUI::HireCashierPopup::kBaseEnergy < kEnergyReserve)
      continue;
    if (!best || b->price < best->price) best = b;
  }
  return best;
}

engine::Routine AutoPlayer::HireCandidate(engine::Ref<GamePlay::Business> candidate) {
  SetActivity("hire");
  nextHireCheck_ = frame_ + 600;
  Character& p = player();
  MainUI::UIController& h = hud();
  if (!candidate) co_return;
  const engine::Vec3 at = candidate->node().position();
  co_await WalkTo(StandNear(at, Feet(), 1.5f), 0.4f);
  if (!candidate) co_return;
  co_await LookAt(
      candidate->node().position() + engine::Vec3(0, 1.1f, 0),
      [&] {
        engine::SceneNode* seen = p.targetBusiness.get();
        return candidate && seen && seen->GetComponentInParent<GamePlay::Business>() == candidate.get() &&
               Shown(h.btnBusiness);
      },
      kButtonFrames);
  if (!looked_) co_return;
  hands_->Press(*h.btnBusiness);
  for (int i = 0; i < 30 && !(h.hireCashierPopup && h.hireCashierPopup->shown()); ++i) co_await engine::NextFrame{};
  co_await HirePopup();
}

engine::Routine AutoPlayer::HirePopup() {
  SetActivity("hire");
  MainUI::HireCashierPopup* popup = hud().hireCashierPopup.get();
  if (!popup || !popup->shown()) co_return;
  engine::Ref<engine::SceneNode> root(&popup->node());
  co_await Idle(20);  // the popup's opening animation
  popup = hud().hireCashierPopup.get();
  if (!popup || !popup->shown()) co_return;
  // More energy for a lower price, one tap at a time, then the terms as the popup shows them.
  const float energy = HireEnergy();
  for (int taps = 0; taps < 10 && Shown(popup->consumableObject) && popup->energyCost + 0.5f < energy; ++taps) {
    co_await PressCalling(root, "AddOnclick", kButtonFrames);
    if (!pressed_) break;
    Count("hireEnergy");
    co_await Idle(2);
    popup = hud().hireCashierPopup.get();
    if (!popup || !popup->shown()) co_return;
  }
  const bool affordable = Shown(popup->consumableObject) &&
                          popup->currentPrice <= Money() - HireSavings() - kMoneyReserve &&
                          popup->energyCost <= static_cast<float>(Energy() - kEnergyReserve) && CounterToSpare();
  const int before =
      GameManager::instance->businessController ? GameManager::instance->businessController->CashiersWorking() : 0;
  if (affordable) {
    co_await PressCalling(root, "ConfirmHireCashier", kButtonFrames);
    co_await Idle(3);
    const int after =
        GameManager::instance->businessController ? GameManager::instance->businessController->CashiersWorking() : 0;
    if (after > before) Count("hireCashier");
  }
  popup = hud().hireCashierPopup.get();
  if (popup && popup->shown()) {
    // Not now: the candidate keeps waiting for a later visit.
    co_await PressCalling(root, "Hide", kButtonFrames);
    if (pressed_) Count("closeHire");
  }
}

}  // namespace Game::Scripts::AutoPlay
