#include "src/customers/SaleBooking.h"

#include "src/core/PlayerDataPref.h"
#include "src/core/SaturatingAdd.h"
#include "src/customers/SalesTotals.h"

namespace Game::Scripts::GamePlay {

void SaleBooking::Book(const Sale& sale) {
  UserData& user = PlayerDataPref::userData();
  user.AddCash(sale.earned);
  if (sale.kind == SaleKind::Cashier) {
    // A hired cashier's customer counts for the day only: the level, period and checkout-visit
    // counters measure the player's own play.
    EndDayData& day = PlayerDataPref::endDayData();
    day.totalCustomers = SaturatingAdd(day.totalCustomers, 1);
  } else {
    PlayerDataPref::checkoutProperty().cash_earn += sale.earned;
    PlayerDataPref::AddCustomer();
  }
  SalesTotals& totals = SalesTotals::Of(engine_);
  totals.revenue += sale.earned;
  ++totals.customersServed;
  user.AddStoreExp();
  booked_.Invoke(sale);
}

}  // namespace Game::Scripts::GamePlay
