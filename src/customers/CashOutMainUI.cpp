/*
 * Shows either the card keypad or the cash drawer and passes its keys to the checkout the player
 * works, which keeps the amounts and judges them. That checkout is looked up again at each key,
 * and without one a key changes at most the text shown here. Opening either side goes through
 * ResetAll first, so the two are not shown together and a new payment starts with no typed text.
 */
#include "src/customers/CashOutMainUI.h"

#include "engine/ui/Label.h"
#include "src/customers/Checkout.h"
#include "src/customers/CheckoutButtons.h"
#include "src/customers/CounterPlayer.h"

namespace Game::Scripts::MainUI {

GamePlay::Checkout* CashOutMainUI::PlayerCheckout() {
  const GamePlay::CounterPlayer* player = GamePlay::CounterPlayer::Current();
  return player ? player->WorkedCheckout() : nullptr;
}

void CashOutMainUI::Awake() {
  if (auto* n = objCredit.get()) n->SetActive(false);
  if (auto* n = objCash.get()) n->SetActive(false);
}

void CashOutMainUI::ShowTyped() {
  if (auto* l = txtTotalCredit.get()) l->text = currentCreditStr;
}

void CashOutMainUI::ResetAll() {
  if (auto* n = objCredit.get()) n->SetActive(false);
  if (auto* n = objCash.get()) n->SetActive(false);
  currentCreditStr.clear();
  ShowTyped();
}

void CashOutMainUI::ShowCredit() {
  ResetAll();
  if (auto* n = objCredit.get()) n->SetActive(true);
  if (auto* hud = GamePlay::CheckoutButtons::Current()) hud->ActiveBtnLeaveCheckout(false);
}

void CashOutMainUI::ShowCashOut() {
  ResetAll();
  if (auto* n = objCash.get()) n->SetActive(true);
  if (auto* hud = GamePlay::CheckoutButtons::Current()) hud->ActiveBtnLeaveCheckout(false);
}

void CashOutMainUI::OnCreditNumber(const std::string& number) {
  // The length is tested before the key is added: at 6 characters one more is taken, making 7, and
  // from then on only the delete key passes. Returning before the checkout is told keeps its copy
  // in step with the text shown.
  if (!number.empty() && currentCreditStr.size() > kMaxTypedBeforeKey) return;
  if (GamePlay::Checkout* checkout = PlayerCheckout()) checkout->OnCreditNumberClick(number);
  if (number.empty()) {
    if (!currentCreditStr.empty()) currentCreditStr.pop_back();
  } else {
    currentCreditStr += number;
  }
  ShowTyped();
}

void CashOutMainUI::CreditOk() {
  if (GamePlay::Checkout* checkout = PlayerCheckout()) checkout->OnCheckCredit();
}

void CashOutMainUI::CashOutClick(float number) {
  if (GamePlay::Checkout* checkout = PlayerCheckout()) checkout->CashOutOnClick(number);
}

void CashOutMainUI::CashOk() {
  if (GamePlay::Checkout* checkout = PlayerCheckout()) checkout->OnCashBack();
}

void CashOutMainUI::CashReset() {
  if (GamePlay::Checkout* checkout = PlayerCheckout()) checkout->OnResetCashBack();
}

}  // namespace Game::Scripts::MainUI
