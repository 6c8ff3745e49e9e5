#pragma once
// Every purchase token the game has granted, in the table "purchase_grants" of the player's
// preference store (key: the token, value: the product id). A token's row is written by the same
// commit as the records its grant changed, so each purchase is granted exactly once: delivered
// again (after a crash before the store heard it acknowledged, or twice by the store), it finds
// its row and grants nothing; lost with a crash before the commit, it was never granted and the
// store delivers it again.
#include <functional>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace Tern_Library::IAP {

class PurchaseLedger {
 public:
  static constexpr const char* kTable = "purchase_grants";

  enum class Outcome {
    /// Granted now, and written.
    Granted,
    /// The token was granted before; nothing was done.
    AlreadyGranted,
    /// Granted now, but the commit failed: the grant and its row stay pending together and the
    /// next flush writes them. The purchase must not be acknowledged yet.
    NotWritten,
  };

  explicit PurchaseLedger(engine::PrefStore& prefs) : prefs_(prefs) {}

  bool IsGranted(const std::string& token) const { return prefs_.HasRow(kTable, token); }
  /// Tokens granted so far, written or pending.
  size_t size() const { return prefs_.Rows(kTable).size(); }

  /// Grants `token` once: records it and runs `grant` (which changes the player's records in the
  /// store and may save the game) inside one transaction of the store, so the row and the grant
  /// reach the file in one commit; inside a save's transaction, in the save's commit.
  Outcome Grant(const std::string& token, const std::string& productId, const std::function<void()>& grant);

 private:
  engine::PrefStore& prefs_;
};

}  // namespace Tern_Library::IAP
