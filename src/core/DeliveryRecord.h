#pragma once
// The pending delivery's part of a whole save; the delivery on the floor supplies it.
#include "src/core/Supplied.h"

namespace Game::Scripts {

class DeliveryRecord {
 public:
  /// Writes "DeliveryData".
  virtual void SaveData() const = 0;

  /// The supplied delivery, or null.
  static DeliveryRecord* Current() { return Supplied<DeliveryRecord>::Get(); }

 protected:
  ~DeliveryRecord() = default;
};

}  // namespace Game::Scripts
