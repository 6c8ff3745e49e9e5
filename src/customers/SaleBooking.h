#pragma once
// The one place a finished sale is written into the books: the player's money, the checkout's
// earnings, the day's record, the run's totals and the store's experience. The card sale, the
// cash sale and a hired cashier's sale all book through it, so a new ledger is added here once.
#include <functional>

#include "engine/app/Engine.h"
#include "engine/core/ListenerList.h"

namespace Game::Scripts::GamePlay {

enum class SaleKind { Card, Cash, Cashier };

struct Sale {
  SaleKind kind = SaleKind::Card;
  /// What the customer's basket cost.
  float bill = 0;
  /// What the store keeps: the bill, less any change given beyond what was due.
  float earned = 0;
};

class SaleBooking final : public engine::EngineService {
 public:
  explicit SaleBooking(engine::Engine& e) : engine_(e) {}

  static SaleBooking& Of(engine::Engine& e) { return e.RequireService<SaleBooking>(); }

  /// Credits the sale and tells the listeners, after the books are updated.
  void Book(const Sale& sale);

  /// Called after every booked sale; the owner's death unsubscribes it.
  engine::ListenerList<const Sale&>& booked() { return booked_; }

 private:
  engine::Engine& engine_;
  engine::ListenerList<const Sale&> booked_;
};

}  // namespace Game::Scripts::GamePlay
