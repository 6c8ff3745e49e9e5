#include "src/tern_library/services/PurchaseLedger.h"

#include "engine/core/Log.h"

namespace Tern_Library::IAP {

PurchaseLedger::Outcome PurchaseLedger::Grant(const std::string& token, const std::string& productId,
                                              const std::function<void()>& grant) {
  // The row goes in first: a save the grant makes already carries it.
  if (token.empty() || !prefs_.InsertRow(kTable, token, productId)) return Outcome::AlreadyGranted;
  if (grant) grant();
  if (prefs_.Flush()) return Outcome::Granted;
  engine::LogError("purchase {} of {} granted but not yet written; it stays unacknowledged", token, productId);
  return Outcome::NotWritten;
}

}  // namespace Tern_Library::IAP
