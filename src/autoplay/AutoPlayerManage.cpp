// The built-in player buys what is not stock on the computer's management tab: licences, store
// expansions and the hiring service.
#include "src/autoplay/AutoPlayer.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/HireCashierItem.h"
#include "src/computer/LicenseItem.h"
#include "src/computer/LicensesView.h"
#include "src/computer/ManagementView.h"
#include "src/computer/SectionItem.h"
#include "src/computer/SectionView.h"
#include "src/computer/ServiceView.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/SectionSOData.h"
#include "src/hud/UIController.h"

namespace Game::Scripts::AutoPlay {

namespace {

// Follows the links from the HUD to the computer to its management page and gives null as soon as
// one is absent. It holds no state, so the buying routines call it again after their waits instead
// of relying on an older pointer.
UIComputer::ManagementView* Management() {
  auto* hud = MainUI::UIController::Instance();
  UIComputer::UIStoreController* computer = hud ? hud->uIStoreController.get() : nullptr;
  engine::SceneNode* page = computer ? computer->managementView.get() : nullptr;
  return page ? page->GetComponent<UIComputer::ManagementView>() : nullptr;
}

// Finds the hiring service by its type among the service items, wherever it stands in the list.
// Null means that the page, its service view or the item is not there, and callers take that as
// nothing to buy.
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

// Only a check: it buys nothing and sets no timer, as Manage() sets the next check itself. One
// affordable item is enough to make the trip worthwhile. With 100 money the budget is 60, so an
// allowed licence at 60 counts and one at 61 does not.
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
  // The hiring service is paid in energy, not money, so it is held against the energy reserve: a
  // price of 5 needs at least 15 energy.
  return hire && !PlayerDataPref::WorkerHire() && hire->Unlocked() && hire->price <= Energy() - kEnergyReserve;
}

engine::Routine AutoPlayer::Manage() {
  SetActivity("manage");
  // Set before the first wait, so a visit that fails at the computer also holds off the next try
  // for 600 frames.
  nextManageCheck_ = frame_ + 600;
  co_await OpenComputer();
  UIComputer::ManagementView* m = Management();
  if (!arrived_ || !m) co_return;
  // The purchases below wait over many frames, during which the page may go away. The reference is
  // tested before each stage so that none starts on a lost page.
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
  // No waiting happens on skipped rows; after a purchase the page is fetched again, and the loop
  // ends if it is gone.
  for (size_t i = 0; m && i < list->listItems.size(); ++i) {
    engine::Ref<UIComputer::LicenseItem> row = list->listItems[i];
    // The row says what it costs and whether the level allows it (its cover).
    if (!row || !row->data || row->owned || !Shown(row->btnBuy) || Shown(row->btnRequired)) continue;
    // Money is read afresh for each row, because an earlier purchase has lowered it. With 100
    // money and two licences at 50, the first fits the budget of 60; the second then faces a
    // budget of 10 and is skipped.
    if (row->data->price > Money() - kMoneyReserve) continue;
    co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
    if (!row || !row->btnBuy) break;
    // Kept before the tap, so that ownership can be checked after the wait without touching the
    // row again. A tap alone is not counted as a purchase.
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
  // The catalogue is searched before the tab is pressed, so a visit made for a licence or the
  // service doesn't open the expansions for nothing.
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
    // Here the level is compared from the data itself, where the licence rows are judged by their
    // cover. The money is again read per row.
    if (row->data->requiredLevel > user.storeLevel || row->data->price > Money() - kMoneyReserve) continue;
    co_await ScrollTo(list->scrollRect, engine::Ref<engine::SceneNode>(&row->node()));
    // Scrolling takes frames, and the row may have gone meanwhile; the pass then ends and what
    // remains is left for a later visit.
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
  // Repeats the conditions of ManagementDue(), since Manage() comes here whatever the reason for
  // the visit was.
  if (!services || !hire || PlayerDataPref::WorkerHire() || !hire->Unlocked() ||
      hire->price > Energy() - kEnergyReserve)
    co_return;
  if (engine::SceneNode* tab = TabOf(m->node(), &services->node())) hands_->Press(*tab);
  co_await Idle(5);
  // Fetched again because the plain pointer from before the wait may no longer hold. The tap comes
  // last in the condition below, so it is made only when the button is shown without its cover.
  hire = HireService();
  if (hire && Shown(hire->btnBuy) && !Shown(hire->btnRequired) && hands_->Press(*hire->btnBuy)) {
    co_await Idle(2);
    if (PlayerDataPref::WorkerHire()) Count("buyHireService");
  }
}

}  // namespace Game::Scripts::AutoPlay
