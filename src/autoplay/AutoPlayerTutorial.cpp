// The built-in player's part in the tutorial: it reads the panels, the objective and the pointing
// hand on the screen and does what they ask, with the same inputs as the rest of its play. The
// steps that ask for the day's own work (stocking, serving, waiting for money) go on in Decide.
#include <algorithm>

#include "engine/locale/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEventSystem.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/StorePlan.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/LicenseItem.h"
#include "src/computer/LicensesView.h"
#include "src/computer/ManagementView.h"
#include "src/computer/ProductView.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/UIStoreController.h"
#include "src/core/CommonHelper.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/floor/DisplayPack.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tutorial/LanguagePanel.h"
#include "src/tutorial/NotiInfo.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::AutoPlay {

namespace {

using Character = GamePlay::Character::Player;
using Step = TutorialManager::TutorialStep;

constexpr int kPanelFrames = 120;
// Frames of looking and of walking: the tutorial counts 0.6 s of each.
constexpr int kLookFrames = 60;
constexpr int kWalkFrames = 50;

/// The licence the tutorial's hand goes to at step 20: the first one of the list not owned.
const LicenseSOData* FirstLicenceNotOwned() {
  const ItemDataList* catalogue = ItemDataList::Instance();
  if (!catalogue) return nullptr;
  const auto& owned = PlayerDataPref::userData().storeLicense;
  for (const LicenseSOData* l : catalogue->listLicense)
    if (l && std::find(owned.begin(), owned.end(), l) == owned.end()) return l;
  return nullptr;
}

bool GroupShown(const engine::Ref<engine::CanvasGroup>& group) {
  const engine::CanvasGroup* g = group.get();
  return g && g->node().activeInHierarchy() && g->interactable;
}

}  // namespace

int AutoPlayer::TutorialStep() {
  return TutorialManager::currentStep();
}

engine::SceneNode* AutoPlayer::PointedAt() const {
  const engine::SceneNode* hand = hud().tutorialHand.get();
  return hand && hand->activeInHierarchy() ? hand->parent() : nullptr;
}

engine::Routine AutoPlayer::PlayTutorial() {
  handled_ = true;
  TutorialManager* tutorial = TutorialManager::instance();
  if (!tutorial) {
    handled_ = false;
    co_return;
  }
  const int step = TutorialStep();
  // The end of the day and the game's own panels come first, whatever the step.
  const bool pricing = step == Step::SetPriceClick || step == Step::SetPriceChange;
  if (Shown(hud().btnEndDay) ||
      (PanelsOpen() && !pricing && !(hud().uIStoreController && hud().uIStoreController->IsOpen()))) {
    handled_ = false;
    co_return;
  }
  SetActivity("tutorial");
  Character& p = player();
  switch (step) {
    case Step::SetLanguage:
      if (LanguagePanel* panel = tutorial->languagePanel.get(); panel && panel->shown()) {
        co_await PressCalling(engine::Ref<engine::SceneNode>(&panel->node()), "HideLanguagePanel", kPanelFrames);
        if (pressed_) Count("tutorialLanguage");
      }
      co_await Idle(15);
      co_return;
    case Step::Welcome:
      if (GroupShown(tutorial->welcome)) {
        co_await PressCalling(engine::Ref<engine::SceneNode>(&tutorial->welcome->node()), "HideWelCome", kPanelFrames);
        if (pressed_) Count("tutorialWelcome");
      }
      co_await Idle(15);
      co_return;
    case Step::FollowObjective:
      if (GroupShown(tutorial->tutObjective)) {
        co_await PressCalling(engine::Ref<engine::SceneNode>(&tutorial->tutObjective->node()), "HideTutorialObjective",
                              kPanelFrames);
        if (pressed_) Count("tutorialObjective");
      }
      co_await Idle(15);
      co_return;
    case Step::LookAround:
      // A slow drag across the right of the screen, as the hint asks.
      for (int i = 0; i < kLookFrames && TutorialStep() == Step::LookAround; ++i) {
        Turn(i < kLookFrames / 2 ? 1.5f : -1.5f, 0);
        co_await engine::NextFrame{};
      }
      hands_->LiftLook();
      Count("tutorialLook");
      co_return;
    case Step::MoveAround:
      for (int i = 0; i < kWalkFrames && TutorialStep() == Step::MoveAround; ++i) {
        hands_->Walk(true);
        co_await engine::NextFrame{};
      }
      hands_->StopWalking();
      Count("tutorialMove");
      co_return;
    case Step::SetPriceClick:
    case Step::SetPriceChange:
      if (hud().setPriceView && hud().setPriceView->shown()) {
        co_await TutorialPrice();
        co_return;
      }
      if (step == Step::SetPriceChange && p.state == Character::STATE::IDLE)
        for (const SlotSeen& s : See().slots)
          if (s.count > 0 && s.slot) {
            co_await SetPrice(s.slot);
            if (hud().setPriceView && hud().setPriceView->shown()) co_await TutorialPrice();
            co_return;
          }
      co_await Idle(10);
      co_return;
    case Step::OpenLaptop:
    case Step::AddToCartStep:
    case Step::Buy:
    case Step::ClickManagement:
    case Step::BuyLicense:
    case Step::ClickStore:
    case Step::ScrollItemStep:
      break;
    case Step::OpenLaptop2:
      // The licence is bought once the money is there; until then the day goes on.
      if (const LicenseSOData* next = FirstLicenceNotOwned();
          !(tutorial->notiInfo && tutorial->notiInfo->shown()) || !next || next->price > Money() ||
          next->requiredLevel > PlayerDataPref::userData().storeLevel) {
        handled_ = false;
        co_return;
      }
      break;
    default:
      handled_ = false;
      co_return;
  }
  // The computer's steps.
  if (p.state != Character::STATE::IDLE && !(hud().uIStoreController && hud().uIStoreController->IsOpen())) {
    handled_ = p.state != Character::STATE::CHECK_OUT;
    if (handled_) co_await Idle(10);
    co_return;
  }
  SetActivity("order");
  if (!(hud().uIStoreController && hud().uIStoreController->IsOpen())) {
    co_await OpenComputer();
    if (!arrived_) co_return;
  }
  co_await FollowHandInComputer();
  co_await CloseComputer();
}

engine::Routine AutoPlayer::FollowHandInComputer() {
  for (int guard = 0; guard < 12; ++guard) {
    co_await Idle(10);
    UIComputer::UIStoreController* computer = hud().uIStoreController.get();
    if (!computer || !computer->IsOpen()) co_return;
    const int step = TutorialStep();
    if (step == Step::ScrollItemStep) {
      UIComputer::StoreView* store = computer->storeView.get();
      UIComputer::ProductView* list = store ? store->productView.get() : nullptr;
      if (!list || list->listItems.empty() || !list->listItems.back()) co_return;
      co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&list->listItems.back()->node()));
      // The last row in view leaves the list at its bottom; a last drag makes sure of it.
      if (TutorialStep() == Step::ScrollItemStep && list->scrollRect) {
        auto& ui = engine().RequireService<engine::UiEventSystem>();
        if (auto* viewport = list->scrollRect->viewport.get()) {
          const engine::UiRect view = viewport->screenRect();
          ui.Drag(view.center(), {view.center().x, view.center().y - 0.45f * view.height()}, 6);
          Count("scroll");
        }
      }
      continue;
    }
    if (step != Step::AddToCartStep && step != Step::Buy && step != Step::ClickManagement && step != Step::BuyLicense &&
        step != Step::ClickStore)
      co_return;
    engine::SceneNode* target = PointedAt();
    if (!target || !Shown(target)) continue;
    if (step == Step::BuyLicense) {
      // A licence the money does not reach yet waits: closing the computer goes back to step 18.
      UIComputer::LicenseItem* row = target->GetComponentInParent<UIComputer::LicenseItem>();
      if (!row || !row->data || row->data->price > Money()) co_return;
      // The row may lie below the list's window: it is dragged into view first.
      if (auto* list = row->node().GetComponentInParent<UIComputer::LicensesView>()) {
        engine::Ref<engine::SceneNode> keep(target);
        co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
        target = keep.get();
        if (!target) co_return;
      }
    }
    if (hands_->Press(*target)) Count("tutorialHand");
  }
}

engine::Routine AutoPlayer::TutorialPrice() {
  SetActivity("price");
  co_await Idle(20);  // the popup's opening animation
  UIComputer::SetPriceView* view = hud().setPriceView.get();
  if (!view || !view->shown()) co_return;
  engine::SceneNode* content = view->content ? view->content.get() : &view->node();
  const float target = std::min(CommonHelper::RoundToNearest(view->marketPrice * kPriceShare, 2), view->maxPrice);
  if (view->priceInput && view->energyCost <= Energy() && view->currentTagPrice + 0.005f < target) {
    hands_->TypeInto(view->priceInput->node(), engine::NumberFormat::TwoDecimals(target));
    co_await Idle(2);
  }
  view = hud().setPriceView.get();
  if (!view || !view->shown()) co_return;
  // The step moves on with a confirmed price, whatever it is.
  if (engine::SceneNode* ok = content->FindChild("BtnOk"); ok && hands_->Press(*ok)) Count("setPrice");
  co_await Idle(2);
}

}  // namespace Game::Scripts::AutoPlay
