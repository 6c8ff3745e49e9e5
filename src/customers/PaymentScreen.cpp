/*
 * Switches a checkout's screen between its bill, cash and card panels and writes the amounts on
 * them. Each Show method first makes its panel the only active one, then fills the labels; labels
 * that are not set are skipped. ShowCashPayment also stores the change due, which SetGiving needs
 * for judging the money laid out, so it has to run first.
 */
#include "src/customers/PaymentScreen.h"

#include <cmath>

#include "engine/ui/Label.h"
#include "src/core/CommonHelper.h"
#include "src/core/PlayerDataPref.h"

namespace Game::Scripts::GamePlay {

namespace {
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}
}  // namespace

void PaymentScreen::ShowAny(engine::SceneNode* panel) {
  for (const auto& p : {bill, cashPayment, creditPayment})
    if (auto* n = p.get()) n->SetActive(false);
  // A null panel leaves all three hidden.
  if (panel) panel->SetActive(true);
}

void PaymentScreen::ResetAll() {
  ShowAny(bill.get());
  SetBill(0);
}

void PaymentScreen::SetBill(float price) {
  SetText(billTotal, CommonHelper::ConvertMoney(price));
}

void PaymentScreen::ShowCreditPayment(float total) {
  ShowAny(creditPayment.get());
  SetText(creditTotal, CommonHelper::ConvertMoney(total));
}

void PaymentScreen::ShowCashPayment(float received, float total, float change) {
  ShowAny(cashPayment.get());
  currentChange = change;
  SetText(cashReceived, CommonHelper::ConvertMoney(received));
  SetText(cashTotal, CommonHelper::ConvertMoney(total));
  SetText(cashChange, CommonHelper::ConvertMoney(change));
  if (auto* l = cashGiving.get()) {
    l->text = CommonHelper::ConvertMoney(0);
    // Nothing has been laid out yet, so the line starts green only if no change is due.
    l->colour = change == 0 ? engine::Colour(0, 1, 0, 1) : engine::Colour(1, 0, 0, 1);
  }
}

void PaymentScreen::SetGiving(float money) {
  // The tolerance absorbs float rounding in summed coins: with 4.35 due, 4.3495 is enough but 4.34
  // is not. Giving too much also counts as enough.
  const bool enough = money >= currentChange || std::abs(money - currentChange) < 0.001f;
  const bool affordable = money <= PlayerDataPref::userData().money;
  const char* colour = enough && affordable ? "#00FF07" : "#FF0000";
  SetText(cashGiving, std::string("<color=") + colour + ">" + CommonHelper::ConvertMoney(money) + "</color>");
}

}  // namespace Game::Scripts::GamePlay
