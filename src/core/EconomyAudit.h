#pragma once
// The run's books of money and product units. Every gain and charge of the economy and every
// unit that comes into the store or leaves it is counted where it happens; the run report then
// checks that the end matches the start plus what was counted, so no operation creates or loses
// money or stock behind the economy's back (src/coordinator/AuditReport.h).
#include <cstdint>

#include "engine/app/Engine.h"

namespace Game::Scripts {

class EconomyAudit final : public engine::EngineService {
 public:
  explicit EconomyAudit(engine::Engine&) {}

  /// The books of the running engine.
  static EconomyAudit& Current();

  /// The money the run starts with; later calls (a scene loaded again) change nothing.
  void Begin(float money);
  bool begun() const { return begun_; }

  // Money, in the amounts the economy applied.
  void Gain(float amount);
  void Charge(float amount);
  /// The day's tax was taken (it is also a charge); a refund gives it back (also a gain).
  void TaxTaken(float amount) { taxPaid += amount; }
  void TaxRefunded(float amount) { taxPaid -= amount; }

  // Units.
  /// Units packed into a new ordered box.
  void UnitsBought(int count) { unitsBought += count; }
  /// Units packed into a free reward box.
  void UnitsFree(int count) { unitsFree += count; }
  /// Units rebuilt from the saved shelves and boxes at the start.
  void UnitsRestored(int count) { unitsRestored += count; }
  /// Units paid for at a checkout.
  void UnitsSold(int count) { unitsSold += count; }
  /// Units gone without a sale: thrown away in a box, left with a customer going home, sold
  /// with a shelf.
  void UnitsDiscarded(int count) { unitsDiscarded += count; }

  double moneyStart = 0;
  double earned = 0;
  double spent = 0;
  double taxPaid = 0;
  int64_t unitsBought = 0;
  int64_t unitsFree = 0;
  int64_t unitsRestored = 0;
  int64_t unitsSold = 0;
  int64_t unitsDiscarded = 0;

 private:
  bool begun_ = false;
};

}  // namespace Game::Scripts
