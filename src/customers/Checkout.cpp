#include "src/customers/Checkout.h"

#include "src/core/GameManager.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tern_library/common/TweenHelper.h"

namespace Game::Scripts::GamePlay {

void Checkout::EnterCheckOut() {
  if (state == STATE::GET_PRODUCT) return;
  auto* gm = GameManager::instance;
  Character::Player* player = gm ? gm->player.get() : nullptr;
  if (auto* hud = MainUI::UIController::Instance()) hud->ActiveBtnCheckout(false);
  if (player) {
    player->Lock();
    player->EnterCheckout();
    if (auto* p = playerPoint.get())
      Tern_Library::Common::TweenHelper::TweenMoveTime(player->node(), p->position(), 0.5f);
  }
  if (state == STATE::NONE) state = STATE::GET_PRODUCT;
  if (auto* hud = MainUI::UIController::Instance()) hud->ActiveBtnLeaveCheckout(true);
}

void Checkout::LeaveCheckOut() {
  state = STATE::NONE;
  if (auto* gm = GameManager::instance) {
    const engine::Vec3 at = posLeaveCheckout ? posLeaveCheckout->position() : node().position();
    gm->PlayerLeaveCheckout(at);
  }
  if (auto* hud = MainUI::UIController::Instance()) hud->ActiveBtnLeaveCheckout(false);
}

void Checkout::OnCashBack() {
  // Change is confirmed only while a customer waits for it (PAY_BACK), which the payment flow of
  // the checkout work enters; until then there is nothing to confirm.
}

void Checkout::OnResetCashBack() {
  givingCash = 0;
}

}  // namespace Game::Scripts::GamePlay
