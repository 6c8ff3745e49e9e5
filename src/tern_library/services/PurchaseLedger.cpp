#include "src/tern_library/services/PurchaseLedger.h"

#include "engine/core/Log.h"

namespace Tern_Library::IAP {

PurchaseLedger::Outcome PurchaseLedger::Grant(const std::string& token, const std::string& productId,
                                              const std::function<void()>& grant) {
  // Flushes inside the grant (a record saved on its own) wait, so no commit carries the row
  // without the grant or the grant without the row.
  engine::PrefTransaction transaction(prefs_);
  if (token.empty() || !prefs_.InsertRow(kTable, token, productId)) return Outcome::AlreadyGranted;
  if (grant) grant();
  if (transaction.Commit()) return Outcome::Granted;
  engine::LogError("purchase {} of {} granted but not yet written; it stays unacknowledged", token, productId);
  return Outcome::NotWritten;
}

}  // namespace Tern_Library::IAP
