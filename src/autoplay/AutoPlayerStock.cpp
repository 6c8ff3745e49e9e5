// The built-in player stocks the shelves: to a box, pick it up, open it, fill the slots its
// product is planned for, then throw the empty box in the bin or put the rest away.
#include <algorithm>

#include "engine/scene/Scene.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/floor/CardBox.h"
#include "src/floor/DisplayPack.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

using GamePlay::CardBox;
using GamePlay::DisplayPack;
using Character = GamePlay::Character::Player;

// A box is looked at from this far, in metres.
constexpr float kBoxReach = 1.2f;
// Where unfinished boxes are put away: the back corner, clear of customers' paths.
const engine::Vec3 kStorage{-8.5f, 0, 14.2f};
const engine::Vec3 kStorageWall{-9.9f, 0.4f, 15.5f};

}  // namespace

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
    const bool reward = target->isReward;
    hands_->Press(*h.btnPickUp);
    Count("pickUp");
    for (int i = 0; i < 60 && target && !target->isPicked; ++i) co_await engine::NextFrame{};
    // A reward box is paid for with a video.
    if (reward) co_await AwaitRewardedVideo();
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

}  // namespace Game::Scripts::AutoPlay
