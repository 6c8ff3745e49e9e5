// The built-in player sets shelf prices a little above the market, at the price label and in the
// price popup, as long as the energy it costs leaves the reserve.
#include <algorithm>

#include "engine/locale/NumberFormat.h"
#include "engine/ui/InputField.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/computer/SetPriceView.h"
#include "src/core/CommonHelper.h"
#include "src/core/ProductSOData.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/DisplayPriceControl.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"

namespace Game::Scripts::AutoPlay {

namespace {

using GamePlay::DisplayPack;
using Character = GamePlay::Character::Player;

}  // namespace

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

}  // namespace Game::Scripts::AutoPlay
