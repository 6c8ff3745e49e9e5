/*
 * Runs purchases between the store, the purchase ledger and the game's grant handler, through one
 * instance that survives scene changes. Awake builds the catalogue and starts the store; its
 * answers come back through the On... methods, and callers who asked too early are queued until
 * OnInitialized. A completed purchase goes from OnPurchaseUpdated to Grant, or into waiting_ until
 * SetGrantHandler supplies a handler. The order grant, then listeners, then acknowledgement must
 * be kept, because an unacknowledged purchase is one the store delivers again.
 */
#include "src/tern_library/services/IAPManager.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/JsonFields.h"
#include "engine/scene/Scene.h"
#include "sdk/billing/SandboxBilling.h"
#include "src/tern_library/services/FirebaseEvent.h"
#include "src/tern_library/services/PurchaseLedger.h"

namespace Tern_Library::IAP {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

using Parameter = NET::FirebaseEvent::Parameter;

// Falls back to 0.0, as CurrencyOf does to an empty string, when the store does not know the
// product, so a failure event has the same set of parameters either way.
double PriceOf(const IAPPurchaseResult& result) {
  return result.PurchasedProduct ? result.PurchasedProduct->localizedPrice : 0.0;
}
std::string CurrencyOf(const IAPPurchaseResult& result) {
  return result.PurchasedProduct ? result.PurchasedProduct->isoCurrencyCode : std::string();
}
}  // namespace

const char* Name(IAPPurchaseResult::EResult result) {
  switch (result) {
    case IAPPurchaseResult::EResult::Complete:
      return "Complete";
    case IAPPurchaseResult::EResult::Restore:
      return "Restore";
    case IAPPurchaseResult::EResult::WrongProduct:
      return "WrongProduct";
    case IAPPurchaseResult::EResult::WrongInstance:
      return "WrongInstance";
    case IAPPurchaseResult::EResult::WrongStoreController:
      return "WrongStoreController";
    case IAPPurchaseResult::EResult::PurchaseFailed:
      return "PurchaseFailed";
    case IAPPurchaseResult::EResult::Pending:
      return "Pending";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Unknown";
}

IAPManager* IAPManager::Instance() {
  return _iapManager;
}

// Also serves as the null check for the static price methods, which dereference _iapManager right
// after it.
bool IAPManager::IsInitialized() {
  return _iapManager && _iapManager->initialized_;
}

void IAPManager::Awake() {
  // A second manager, for example from a scene loaded again, removes its own node. The flag makes
  // its OnDestroy leave the store connection alone, which it never opened.
  if (_iapManager && _iapManager != this) {
    duplicate_ = true;
    scene().Destroy(&node());
    return;
  }
  // Set before the store starts, because the handlers for its answers look products up through the
  // static Product(), which reads _iapManager.
  _iapManager = this;
  engine().scenes().DontDestroyOnLoad(node());
  std::vector<sdk::ProductDefinition> definitions;
  for (const std::string& name : _iapProductStats) {
    const IAPProductStats* stats = engine().assets().Load<IAPProductStats>(name);
    if (!stats) continue;
    // A copy, so that setting the id does not change the loaded asset.
    IAPProductStats entry = *stats;
    // The id is what follows the last slash: "iap/pack.small" gives "pack.small", and a name
    // without a slash is used whole.
    const auto slash = name.rfind('/');
    entry.Id = slash == std::string::npos ? name : name.substr(slash + 1);
    definitions.push_back({entry.Id, entry.ProductType});
    catalogue_.push_back(std::move(entry));
  }
  // Comes last because a purchase delivered while its product is not in catalogue_ would be
  // answered with WrongProduct.
  sdk::SandboxBilling::Of(engine()).Initialize(definitions, this);
}

void IAPManager::OnDestroy() {
  if (duplicate_) return;
  if (auto* store = engine().Service<sdk::SandboxBilling>()) store->Disconnect(this);
  // With the pointer cleared, later static calls take their no-manager paths instead of reaching a
  // destroyed object.
  if (_iapManager == this) _iapManager = nullptr;
}

void IAPManager::OnInitialized(const std::vector<sdk::StoreProduct>& products) {
  storeProducts_ = products;
  // Must be set before the callbacks run: they may ask for prices, which are empty or 0 until
  // then, and a callback that calls CheckInitializedAndHandle is run at once instead of being
  // queued.
  initialized_ = true;
  // The store delivers every unacknowledged purchase after it starts; that is the restore.
  engine::LogInfo("IAP call restore result: {}", true);
  // The queue is emptied before the calls, so each callback runs once even if the store reports
  // its start again.
  auto callbacks = std::move(_onInitialized);
  _onInitialized.clear();
  for (const auto& callback : callbacks) callback();
  engine::LogInfo("IAP initialized complete {} products!", catalogue_.size());
}

// Only logs. initialized_ stays false and the queued callbacks are kept, so a later OnInitialized
// still runs them; until then PurchaseProduct answers WrongStoreController.
void IAPManager::OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) {
  if (message.empty())
    engine::LogWarning("IAP initialized failed error: {}", sdk::Name(reason));
  else
    engine::LogWarning("IAP initialized failed error: {}, Message: {}", sdk::Name(reason), message);
}

// The pointer leads into catalogue_, which is filled only in Awake, so it holds for as long as the
// manager lives.
const IAPProductStats* IAPManager::Product(const std::string& productId) {
  if (!_iapManager) return nullptr;
  for (const auto& p : _iapManager->catalogue_)
    if (p.Id == productId) return &p;
  return nullptr;
}

// The pointer leads into storeProducts_, which OnInitialized replaces; use it at once and do not
// keep it.
const sdk::StoreProduct* IAPManager::StoreProductOf(const std::string& productId) const {
  for (const auto& p : storeProducts_)
    if (p.id == productId) return &p;
  return nullptr;
}

std::string IAPManager::GetPriceString(const std::string& productId) {
  if (!IsInitialized()) return {};
  const sdk::StoreProduct* p = _iapManager->StoreProductOf(productId);
  return p ? p->localizedPriceString : std::string();
}

double IAPManager::GetPrice(const std::string& productId) {
  if (!IsInitialized()) return 0;
  const sdk::StoreProduct* p = _iapManager->StoreProductOf(productId);
  return p ? p->localizedPrice : 0;
}

std::string IAPManager::GetCultureInfoFromISOCurrencyCode(const std::string& productId) {
  if (!IsInitialized()) return {};
  const sdk::StoreProduct* p = _iapManager->StoreProductOf(productId);
  if (!p) return {};
  // Codes are matched exactly; one that is not in this table gives an empty symbol.
  static const std::pair<const char*, const char*> kSymbols[] = {
      {"USD", "$"},      {"EUR", "\u20ac"}, {"GBP", "\u00a3"}, {"JPY", "\u00a5"}, {"INR", "\u20b9"},
      {"KRW", "\u20a9"}, {"VND", "\u20ab"}, {"BRL", "R$"},     {"RUB", "\u20bd"}, {"TRY", "\u20ba"}};
  for (const auto& [code, symbol] : kSymbols)
    if (p->isoCurrencyCode == code) return symbol;
  return {};
}

void IAPManager::CheckInitializedAndHandle(const std::function<void()>& onInitializeComplete) {
  if (!onInitializeComplete) return;
  if (IsInitialized()) {
    onInitializeComplete();
    return;
  }
  // Without a manager the callback is dropped, since there is no queue to hold it.
  if (_iapManager) _iapManager->_onInitialized.push_back(onInitializeComplete);
}

void IAPManager::CallRestore() {
  // Only Apple's stores restore on request.
}

UserPurchaseData& IAPManager::Data() {
  // Read from prefs on first use and kept in memory afterwards, so later changes must go through
  // this object and then WriteData.
  if (!_data) {
    _data.emplace();
    const std::string text = engine().prefs().GetString(kSavedKey);
    if (!text.empty() && !engine::FromJsonText(text, *_data)) {
      engine::LogWarning("IAP: the saved purchase record is unreadable; it starts empty");
      // Starts afresh because a failed parse may have filled some fields already. The next
      // WriteData replaces the unreadable text.
      _data.emplace();
    }
  }
  return *_data;
}

void IAPManager::WriteData() {
  // Sets the value without flushing. Grant relies on this, as the ledger commits the record
  // together with the token; SavePurchaseProduct has no ledger and flushes for itself.
  engine().prefs().SetString(kSavedKey, engine::ToJson(Data()).Dump());
}

bool IAPManager::IsPurchaseProduct(const std::string& productId) {
  return _iapManager && _iapManager->Data().Find(productId) != nullptr;
}

int IAPManager::GetPurchaseProductCount(const std::string& productId) {
  const PurchaseData* d = _iapManager ? _iapManager->Data().Find(productId) : nullptr;
  return d ? d->PurchaseCount : 0;
}

void IAPManager::SavePurchaseProduct(const std::string& productId) {
  if (!_iapManager) return;
  _iapManager->Data().Add(productId);
  _iapManager->WriteData();
  _iapManager->engine().prefs().Flush();
}

IAPManager::Totals IAPManager::totals() {
  return _iapManager ? _iapManager->totals_ : Totals{};
}

void IAPManager::PurchaseProduct(const std::string& position, const std::string& productId) {
  IAPPurchaseResult result;
  result.Position = position;
  result.ProductId = productId;
  // Handled in place because RaisedPurchaseResult is a member and there is no instance to call it
  // on.
  if (!_iapManager) {
    result.Result = IAPPurchaseResult::EResult::WrongInstance;
    NET::FirebaseEvent::LogEvent("IAP_failed",
                                 std::vector<Parameter>{{"location", position}, {"error_name", Name(result.Result)}});
    PurchaseResultListener.Invoke(result);
    return;
  }
  IAPManager& m = *_iapManager;
  // The store's answers carry no position, so OnPurchaseUpdated and OnPurchaseFailed take it from
  // here. It holds the latest request only, and is empty for purchases delivered before any
  // request in this run.
  m._cachePosition = position;
  if (!m.initialized_) {
    result.Result = IAPPurchaseResult::EResult::WrongStoreController;
    m.RaisedPurchaseResult(result, true);
    return;
  }
  sdk::SandboxBilling::Of(m.engine()).Purchase(productId);
  PurchaseProductListener.Invoke();
  const IAPProductStats* entry = Product(productId);
  const sdk::StoreProduct* store = m.StoreProductOf(productId);
  // Logged for requests passed to the store, whatever the answer. A product missing from the
  // catalogue is named by its full id, and one the store does not know is sent with value 0.0 and
  // no currency.
  NET::FirebaseEvent::LogEvent("IAP_click",
                               std::vector<Parameter>{{"location", position},
                                                      {"package_id", entry ? entry->TrackingId() : productId},
                                                      {"value", store ? store->localizedPrice : 0.0},
                                                      {"currency", store ? store->isoCurrencyCode : ""}});
}

void IAPManager::RaisedPurchaseResult(const IAPPurchaseResult& result, bool isTracking) {
  using R = IAPPurchaseResult::EResult;
  // "IAP_success" is the game's to send, with where the player was when the purchase began; the
  // grant listeners report the revenue.
  if (isTracking && result.Result == R::PurchaseFailed) {
    const std::string packageId = result.Product ? result.Product->TrackingId() : result.ProductId;
    const auto reason = result.PurchaseFailureReason.value_or(sdk::PurchaseFailureReason::Unknown);
    NET::FirebaseEvent::LogEvent("IAP_failed", std::vector<Parameter>{{"location", result.Position},
                                                                      {"package_id", packageId},
                                                                      {"value", PriceOf(result)},
                                                                      {"error_name", sdk::Name(reason)},
                                                                      {"currency", CurrencyOf(result)}});
  } else if (isTracking && result.Result != R::Complete && result.Result != R::Pending) {
    NET::FirebaseEvent::LogEvent(
        "IAP_failed", std::vector<Parameter>{{"location", result.Position}, {"error_name", Name(result.Result)}});
  }
  PurchaseResultListener.Invoke(result);
  engine::LogInfo("IAP call buy product {} result: {}", result.ProductId, Name(result.Result));
}

void IAPManager::OnPurchaseUpdated(const sdk::StorePurchase& purchase) {
  PurchaseLedger ledger(engine().prefs());
  auto& store = sdk::SandboxBilling::Of(engine());
  // Tested first, so a repeated delivery changes no totals and reaches no listener.
  if (ledger.IsGranted(purchase.token)) {
    // Granted before the store heard it acknowledged (a crash, a lost answer): confirm only.
    engine::LogInfo("IAP purchase {} of {} was granted before; acknowledged again", purchase.token, purchase.productId);
    if (purchase.state == sdk::PurchaseState::Purchased) store.Acknowledge(purchase.token);
    return;
  }
  IAPPurchaseResult result;
  result.Position = _cachePosition;
  result.ProductId = purchase.productId;
  result.Token = purchase.token;
  // The result holds copies, so it can wait in waiting_ without depending on the lists it was
  // filled from.
  if (const IAPProductStats* entry = Product(purchase.productId)) result.Product = *entry;
  if (const sdk::StoreProduct* p = StoreProductOf(purchase.productId)) result.PurchasedProduct = *p;

  if (purchase.state == sdk::PurchaseState::Pending) {
    // The total counts a token once, while listeners hear of every pending delivery.
    if (!Contains(seenPending_, purchase.token)) {
      seenPending_.push_back(purchase.token);
      ++totals_.pending;
    }
    result.Result = IAPPurchaseResult::EResult::Pending;
    RaisedPurchaseResult(result, false);
    return;
  }
  if (!result.Product) {
    // Not ours to grant: it stays pending at the store.
    result.Result = IAPPurchaseResult::EResult::WrongProduct;
    RaisedPurchaseResult(result, true);
    return;
  }
  result.Result = IAPPurchaseResult::EResult::Complete;
  // Counted before the handler is checked, so a purchase that has to wait is included, and once
  // only if it is delivered again.
  if (!Contains(seenComplete_, purchase.token)) {
    seenComplete_.push_back(purchase.token);
    ++totals_.completed;
  }
  if (!HasGrantHandler()) {
    // The store may deliver the same token again during the wait; one entry per token is enough.
    // Nothing is acknowledged and no listener is told until Grant runs.
    const bool known = std::any_of(waiting_.begin(), waiting_.end(),
                                   [&](const IAPPurchaseResult& w) { return w.Token == result.Token; });
    if (!known) waiting_.push_back(result);
    return;
  }
  Grant(result);
}

void IAPManager::Grant(const IAPPurchaseResult& result) {
  PurchaseLedger ledger(engine().prefs());
  // The purchase count and the reward are both changed inside the ledger's callback, so that they
  // are committed with the token. Moving either outside could leave a token marked as granted
  // without its effects, or the reverse.
  const auto outcome = ledger.Grant(result.Token, result.ProductId, [&] {
    Data().Add(result.ProductId);
    WriteData();
    grantHandler_(result);
  });
  auto& store = sdk::SandboxBilling::Of(engine());
  // Ends here so that the listeners do not report the same revenue twice.
  if (outcome == PurchaseLedger::Outcome::AlreadyGranted) {
    store.Acknowledge(result.Token);
    return;
  }
  ++totals_.granted;
  RaisedPurchaseResult(result, true);
  PurchaseGrantedListener.Invoke(result);
  // Unwritten, the grant may still be lost with a crash: the store must deliver it again then.
  if (outcome == PurchaseLedger::Outcome::Granted) store.Acknowledge(result.Token);
}

void IAPManager::GrantWaiting() {
  if (!HasGrantHandler()) return;
  // Taken out first, so the loop does not walk a list that a handler or listener could cause to
  // grow. Purchases are granted in the order they arrived.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& result : waiting) Grant(result);
}

void IAPManager::OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailureReason reason) {
  IAPPurchaseResult result;
  result.Position = _cachePosition;
  result.ProductId = productId;
  // For an id outside the catalogue Product stays empty, and the event then names the package by
  // the raw id.
  if (const IAPProductStats* entry = Product(productId)) result.Product = *entry;
  if (const sdk::StoreProduct* p = StoreProductOf(productId)) result.PurchasedProduct = *p;
  result.PurchaseFailureReason = reason;
  result.Result = IAPPurchaseResult::EResult::PurchaseFailed;
  RaisedPurchaseResult(result, true);
  engine::LogWarning("IAP purchase product {} failed: {}", productId, sdk::Name(reason));
}

}  // namespace Tern_Library::IAP
