/*
 * Adds up the run's money in separate totals: Gain(-5) adds 5 to spent instead of lowering earned,
 * so earned minus spent still comes out right.
 */
#include "src/core/EconomyAudit.h"

#include "src/core/CurrentEngine.h"

namespace Game::Scripts {

EconomyAudit& EconomyAudit::Current() {
  return CurrentEngine().RequireService<EconomyAudit>();
}

void EconomyAudit::Begin(float money) {
  if (begun_) return;
  begun_ = true;
  moneyStart = money;
}

void EconomyAudit::Gain(float amount) {
  if (amount >= 0)
    earned += amount;
  else
    spent -= amount;
}

void EconomyAudit::Charge(float amount) {
  spent += amount;
}

}  // namespace Game::Scripts
