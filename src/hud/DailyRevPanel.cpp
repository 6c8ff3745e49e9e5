/*
 * Fills and shows the end-of-day report, settles the day's tax and moves the game on when the
 * report closes. Show works out the tax, takes it or recalls what was taken before, and fades the
 * panel in. FreeTax and NoThanks both finish through Hide, which ends the day at once and resets
 * the panel only after the fade. The flags open_ and closing_ keep each of these steps from
 * running twice.
 */
#include "src/hud/DailyRevPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/locale/NumberFormat.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/CommonHelper.h"
#include "src/core/DayClock.h"
#include "src/core/EconomyAudit.h"
#include "src/core/PlayerDataPref.h"
#include "src/customers/BusinessController.h"
#include "src/customers/SalesTotals.h"
#include "src/hud/ProgressTotals.h"
#include "src/hud/UIController.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::MainUI {

using Tern_Library::Common::TweenHelper;

namespace {
constexpr float kFade = 0.3f;

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (auto* l = label.get()) l->text = std::move(text);
}
}  // namespace

float DailyRevPanel::TaxOf(int passDay, float totalRev) {
  // The negated comparison also turns a NaN revenue into no tax. On day 3 a revenue of 1234.56
  // gives 123.456, rounded to 123.46.
  if (passDay <= kLastTaxFreeDay || !(totalRev > 0)) return 0;
  return CommonHelper::RoundToNearest(totalRev / 10, 2);
}

int DailyRevPanel::RefundPrice(float tax) {
  if (!(tax > 0)) return 0;
  // A tax of 123.46 makes 1.2346 hundreds, rounded up to 2, so 10 energy; a tax of exactly 100
  // costs 5.
  return static_cast<int>(std::ceil(tax / 100)) * kEnergyPerHundred;
}

std::string DailyRevPanel::Money(float value) {
  return "$" + engine::NumberFormat::General(value);
}

void DailyRevPanel::Show() {
  if (open_) return;
  open_ = true;
  closing_ = false;
  engine::CanvasGroup* group = canvasGroup.get();
  if (group) {
    group->node().SetActive(true);
    engine().tweens().KillTarget(group);
    group->alpha = 0;
    // While fading in, the panel already stops taps from reaching what lies behind it, but its own
    // buttons wait until the fade completes.
    group->interactable = false;
    group->blocksRaycasts = true;
  }
  const EndDayData& day = PlayerDataPref::endDayData();
  if (auto* t = txtDay.get()) t->OnChangeArguments(std::to_string(day.passDay));
  SetText(txtCustomer,
          engine::NumberFormat::General(CommonHelper::RoundToNearest(static_cast<float>(day.totalCustomers), 2)));
  SetText(yesterdayBalance, Money(PlayerDataPref::YesterdayBalance()));
  SetText(txtRevenues, Money(CommonHelper::RoundToNearest(day.totalRev, 2)));
  SetText(txtTotalSpending, Money(CommonHelper::RoundToNearest(day.totalSpending, 2)));

  UserData& user = PlayerDataPref::userData();
  tax = TaxOf(day.passDay, day.totalRev);
  // A report left open when the game quit is shown again after the restart; its day's tax was
  // taken and saved with the money then, and is not taken twice.
  if (PlayerDataPref::TaxDay() == day.passDay) {
    // The saved amount is held between 0 and the tax just worked out, so the refund cannot exceed
    // this report's tax.
    taxTaken = std::clamp(PlayerDataPref::TaxTaken(), 0.0f, tax);
  } else {
    // Spend reports whether the money covered the tax; if not, 0 is recorded as taken.
    taxTaken = tax > 0 && user.Spend(tax) ? tax : 0;
    EconomyAudit::Current().TaxTaken(taxTaken);
    ProgressTotals::Of(engine()).taxPaid += taxTaken;
    // Saving the day number even for an amount of 0 makes a reopened report take the branch above
    // instead of charging again.
    PlayerDataPref::SetTaxTaken(day.passDay, taxTaken);
  }
  if (auto* t = txtTax.get()) {
    // The countdown includes the current day: day 0 shows 3 and day 2 shows 1.
    if (day.passDay <= kLastTaxFreeDay)
      t->OnChangeKey("_tax_day", std::to_string(kLastTaxFreeDay + 1 - day.passDay));
    else
      t->OnChangeKey(tax > 0 && taxTaken <= 0 ? "_taxUnpaid" : "_tax");
  }
  SetText(txtTaxValue, Money(taxTaken));
  CalculateEnergyCost();
  SetText(txtBalance, Money(CommonHelper::RoundToNearest(user.money, 2)));

  if (!group) return;
  engine::Ref<engine::CanvasGroup> target(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, 1, kFade, true).OnComplete([target] {
    if (auto* g = target.get()) g->interactable = true;
  });
}

void DailyRevPanel::CalculateEnergyCost() {
  // Priced from what was really taken, so an unpaid tax costs no energy and hides the button.
  energyCost = RefundPrice(taxTaken);
  SetText(txtEnergyCost, std::to_string(energyCost));
  CommonHelper::ActiveObject(btnFreeTax, taxTaken > 0);
}

void DailyRevPanel::FreeTax() {
  if (!isOpen() || !(taxTaken > 0)) return;
  UserData& user = PlayerDataPref::userData();
  if (!user.SpendEnergy(energyCost)) return;
  // The money comes back before Hide, which stores the balance as yesterday's.
  user.AddCash(taxTaken);
  EconomyAudit::Current().TaxRefunded(taxTaken);
  ProgressTotals::Of(engine()).taxPaid -= taxTaken;
  // The day stays on record with 0 taken, so reopening its report neither charges the tax again
  // nor offers another refund.
  PlayerDataPref::SetTaxTaken(PlayerDataPref::endDayData().passDay, 0);
  Hide();
}

void DailyRevPanel::NoThanks() {
  Hide();
}

void DailyRevPanel::Hide() {
  // One day ends per report, however many taps arrive while it fades out.
  if (!isOpen()) return;
  // From here isOpen is false, so a second Hide or a late FreeTax returns early.
  closing_ = true;
  engine::CanvasGroup* group = canvasGroup.get();
  if (group) group->interactable = false;
  // Kept before the day ends so the day's save holds it; ending the day leaves the money as is.
  PlayerDataPref::SetYesterdayBalance(PlayerDataPref::userData().money);
  if (DayClock* day = DayClock::Current()) day->OnEndDay();
  ProgressTotals& progress = ProgressTotals::Of(engine());
  ++progress.daysCompleted;
  const int64_t served = GamePlay::SalesTotals::Of(engine()).customersServed;
  // The served count is a running total: 50 now and 30 at the last close add 20 for this day.
  progress.customersByDay.push_back(served - progress.customersAtLastClose);
  progress.customersAtLastClose = served;
  if (auto* cashiers = GamePlay::BusinessController::Current()) cashiers->CheckSpawn();

  // The closing step may run after the fade, so it holds a Ref and gives up if the panel is gone
  // by then.
  engine::Ref<DailyRevPanel> self(this);
  const auto closed = [self] {
    DailyRevPanel* panel = self.get();
    if (!panel) return;
    panel->open_ = false;
    panel->closing_ = false;
    if (auto* g = panel->canvasGroup.get()) {
      g->blocksRaycasts = false;
      g->node().SetActive(false);
    }
    if (auto* hud = UIController::Instance()) {
      // Queued before the call below, so the popup is already among the waiting panels when the
      // HUD shows one.
      if (hud->removeAdsPopup) hud->waitingShowPanel.push_back(hud->removeAdsPopup);
      hud->ShowWaitingPanel();
    }
  };
  // Without a group there is no fade to wait for; skipping this call would leave open_ set and
  // every later Show ignored.
  if (!group) {
    closed();
    return;
  }
  engine().tweens().KillTarget(group);
  TweenHelper::TweenChangeAlphaCanvasGroup(*group, 0, kFade, true).OnComplete(closed);
}

void DailyRevPanel::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("FreeTax", &DailyRevPanel::FreeTax);
  r.RegisterMethod("NoThanks", &DailyRevPanel::NoThanks);
  r.RegisterMethod("Hide", &DailyRevPanel::Hide);
}

}  // namespace Game::Scripts::MainUI
