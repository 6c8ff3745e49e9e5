/*
 * Plays the store's part in purchases: it sells products from a listing asset, keeps purchases in
 * a JSON state file and answers the listener through timed callbacks. Purchase checks a request,
 * Answer turns the outcome into a failure or an entry in held_, and that entry stays until
 * Acknowledge goes through or a pending payment is declined. Listener calls leave through the
 * queue that Later fills and Pump empties, and they check listener_ when they run, since
 * Disconnect may have cleared it. Purchases are refused until Initialize has succeeded.
 */
#include "sdk/billing/SandboxBilling.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "sdk/billing/SandboxPurchaseSheet.h"

namespace sdk {

namespace {
constexpr const char* kListing = "settings/sandbox_store.json";
constexpr const char* kStateFile = "sandbox_store.json";
// After the game's own input systems; answers then reach the game's Update in the same frame.
constexpr int kPumpOrder = 900;

std::string PriceString(double price, const std::string& currency) {
  // Known currencies put the symbol in front, others put the code behind: 0.99 in USD gives
  // "$0.99", 4.5 in SEK gives "4.50 SEK".
  const char* symbol = currency == "USD" ? "$" : currency == "EUR" ? "\u20ac" : currency == "GBP" ? "\u00a3" : nullptr;
  const std::string amount = fmt::format("{:.2f}", price);
  return symbol ? symbol + amount : amount + " " + currency;
}
}  // namespace

// Unknown leaves the switch instead of returning, so a value outside the enum also gets a name
// rather than running off the end.
const char* Name(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      break;
  }
  return "Unknown";
}

const char* Name(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      break;
  }
  return "AppNotKnown";
}

SandboxBilling::SandboxBilling(engine::Engine& engine) : engine_(engine) {
  // Without a data directory stateFile_ stays empty, LoadState and SaveState return at once, and
  // purchases last for this run alone.
  if (!engine.options().dataDir.empty()) stateFile_ = engine.options().dataDir / kStateFile;
  LoadListing();
  LoadState();
  // A person at the window confirms each purchase on the test sheet.
  if (!engine.options().headless) SetConfirmation(SandboxPurchaseSheet::Confirmation(engine));
  systemId_ = engine.AddSystem(engine::FramePhase::Input, kPumpOrder, [this] { Pump(); });
}

SandboxBilling::~SandboxBilling() {
  // The system's callback holds this, so it must go before the members do.
  engine_.RemoveSystem(systemId_);
}

SandboxBilling& SandboxBilling::Of(engine::Engine& engine) {
  return engine.RequireService<SandboxBilling>();
}

void SandboxBilling::LoadListing() {
  const engine::Json* doc = engine_.assets().LoadJson(kListing);
  if (!doc || !doc->isObject()) {
    engine::LogError("sandbox store: no listing at {}; it sells nothing", kListing);
    return;
  }
  // One currency applies to the whole listing; StoreProduct entries get a copy of it.
  const std::string currency = doc->Find("currency") ? doc->Find("currency")->AsString("USD") : "USD";
  const engine::Json* products = doc->Find("products");
  if (!products || !products->isArray()) return;
  for (const engine::Json& p : products->items()) {
    const engine::Json* id = p.Find("id");
    const engine::Json* price = p.Find("price");
    // A price of zero is accepted; a negative one drops the entry but not the rest of the listing.
    if (!id || !id->isString() || !price || !price->isNumber() || price->AsNumber() < 0) {
      engine::LogError("sandbox store: a listing entry without an id or a price is skipped");
      continue;
    }
    StoreProduct product;
    product.id = id->AsString();
    // A missing type counts as 0, and numbers other than 1 and 2 become Consumable.
    const int64_t type = p.Find("type") ? p.Find("type")->AsInt(0) : 0;
    product.type = type == 1   ? ProductType::NonConsumable
                   : type == 2 ? ProductType::Subscription
                               : ProductType::Consumable;
    product.title = p.Find("title") ? p.Find("title")->AsString() : product.id;
    product.localizedPrice = price->AsNumber();
    product.isoCurrencyCode = currency;
    product.localizedPriceString = PriceString(product.localizedPrice, currency);
    listing_.push_back(std::move(product));
  }
}

void SandboxBilling::LoadState() {
  if (stateFile_.empty()) return;
  std::ifstream in(stateFile_);
  // A missing file is the normal first start, so it is not logged.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = engine::Json::Parse(text.str());
  if (!doc || !doc->isObject()) {
    engine::LogError("sandbox store: {} is unreadable; the store starts empty", stateFile_.string());
    return;
  }
  // Restored so that NewToken counts on from earlier runs; a negative stored value becomes 0.
  if (const auto* n = doc->Find("tokenCount")) tokenCount_ = std::max<int64_t>(0, n->AsInt());
  if (const auto* list = doc->Find("purchases"); list && list->isArray())
    for (const engine::Json& p : list->items()) {
      Held held;
      held.purchase.token = p.Find("token") ? p.Find("token")->AsString() : "";
      held.purchase.productId = p.Find("productId") ? p.Find("productId")->AsString() : "";
      held.purchase.state =
          p.Find("pending") && p.Find("pending")->AsBool() ? PurchaseState::Pending : PurchaseState::Purchased;
      // An entry without "approve" resolves as approved.
      held.approveWhenResolved = !p.Find("approve") || p.Find("approve")->AsBool(true);
      // Find looks purchases up by token and IsHeld by product id, so an entry lacking either
      // could not be handled and is left out.
      if (!held.purchase.token.empty() && !held.purchase.productId.empty()) held_.push_back(std::move(held));
    }
  if (const auto* list = doc->Find("owned"); list && list->isArray())
    for (const engine::Json& id : list->items())
      if (id.isString()) owned_.push_back(id.AsString());
}

void SandboxBilling::SaveState() const {
  if (stateFile_.empty()) return;
  engine::Json doc = engine::Json::MakeObject();
  doc.Set("tokenCount", tokenCount_);
  engine::Json purchases = engine::Json::MakeArray();
  for (const Held& h : held_) {
    engine::Json p = engine::Json::MakeObject();
    p.Set("token", h.purchase.token);
    p.Set("productId", h.purchase.productId);
    p.Set("pending", h.purchase.state == PurchaseState::Pending);
    p.Set("approve", h.approveWhenResolved);
    purchases.Push(std::move(p));
  }
  doc.Set("purchases", std::move(purchases));
  engine::Json owned = engine::Json::MakeArray();
  for (const auto& id : owned_) owned.Push(id);
  doc.Set("owned", std::move(owned));
  // Written beside and renamed over, so a kill leaves the old state or the new one.
  std::error_code ec;
  // A failure here is not examined at once; it shows when the file below cannot be opened.
  std::filesystem::create_directories(stateFile_.parent_path(), ec);
  auto temp = stateFile_;
  temp += ".tmp";
  {
    // The inner block closes the stream, so the text has left its buffer before the rename.
    std::ofstream out(temp, std::ios::trunc);
    out << doc.Dump(2) << "\n";
    if (!out) {
      engine::LogError("sandbox store: cannot write {}", temp.string());
      return;
    }
  }
  std::filesystem::rename(temp, stateFile_, ec);
  if (ec) engine::LogError("sandbox store: cannot replace {}: {}", stateFile_.string(), ec.message());
}

void SandboxBilling::Later(double seconds, std::function<void()> run) {
  // A negative delay counts as zero, and even then the call waits for Pump.
  due_.push_back({engine_.time().unscaledTime() + std::max(0.0, seconds), std::move(run)});
}

void SandboxBilling::Pump() {
  const double now = engine_.time().unscaledTime();
  // Runs what is due in the order it was asked for; answers may ask for more.
  std::vector<Due> ready;
  std::vector<Due> waiting;
  for (auto& d : due_) (d.at <= now ? ready : waiting).push_back(std::move(d));
  // Replaced before anything runs: a callback that calls Later adds to this new list, not to the
  // one being walked, so its call waits for a later Pump even with no delay.
  due_ = std::move(waiting);
  // With now at 1.2, calls due at 1.0 and 0.8 run as 0.8, then 1.0; the stable sort keeps calls
  // due at the same time in the order they were queued.
  std::stable_sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  for (auto& d : ready) d.run();
}

void SandboxBilling::Initialize(const std::vector<ProductDefinition>& products, BillingListener* listener) {
  listener_ = listener;
  registered_.clear();
  for (const auto& p : products) registered_.push_back(p.id);
  Later(latency_, [this] {
    if (!listener_) return;
    if (initFailure_) {
      const auto reason = *initFailure_;
      // A scripted failure is used up by one attempt, so the next Initialize can succeed.
      initFailure_.reset();
      listener_->OnInitializeFailed(reason, "sandbox store: initialisation failure scripted");
      return;
    }
    // Follows the order of registration and leaves out ids the listing lacks; one match is enough
    // to succeed.
    std::vector<StoreProduct> found;
    for (const auto& id : registered_)
      if (const StoreProduct* p = Listed(id)) found.push_back(*p);
    if (found.empty()) {
      listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "none of the products is listed");
      return;
    }
    // Set before the listener is told, so it can already call Purchase from OnInitialized. Held
    // purchases follow afterwards, when the client knows its products.
    initialized_ = true;
    listener_->OnInitialized(found);
    DeliverUnacknowledged();
  });
}

void SandboxBilling::Disconnect(const BillingListener* listener) {
  // A client that has been replaced by a later Initialize cannot disconnect its successor.
  if (listener_ != listener) return;
  listener_ = nullptr;
  initialized_ = false;
}

void SandboxBilling::DeliverUnacknowledged() {
  for (const Held& h : held_) {
    if (h.purchase.state == PurchaseState::Pending) {
      // Timers are not saved, so a payment still pending after a restart gets a full new wait. The
      // closure takes a copy of the token because it outlives this loop's reference.
      const std::string token = h.purchase.token;
      Later(pendingSeconds_, [this, token] { ResolvePending(token); });
    }
    if (listener_) listener_->OnPurchaseUpdated(h.purchase);
  }
}

const StoreProduct* SandboxBilling::Listed(const std::string& productId) const {
  for (const auto& p : listing_)
    if (p.id == productId) return &p;
  return nullptr;
}

std::vector<StorePurchase> SandboxBilling::Unacknowledged() const {
  std::vector<StorePurchase> out;
  for (const Held& h : held_) out.push_back(h.purchase);
  return out;
}

// The pointer leads into held_ and is invalid once an entry is added or erased, so callers copy
// what they need before that; null means the token is unknown.
SandboxBilling::Held* SandboxBilling::Find(const std::string& token) {
  for (Held& h : held_)
    if (h.purchase.token == token) return &h;
  return nullptr;
}

// Counts pending and paid purchases alike, until they are acknowledged. IsOwned covers what
// remains afterwards: products that are not used up.
bool SandboxBilling::IsHeld(const std::string& productId) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.purchase.productId == productId; });
}

bool SandboxBilling::IsOwned(const std::string& productId) const {
  return std::find(owned_.begin(), owned_.end(), productId) != owned_.end();
}

std::string SandboxBilling::NewToken() {
  // The count keeps tokens apart within one store; the random part across stores.
  static std::random_device device;
  // With tokenCount_ at 4 the token starts "sandbox.5." and ends in eight hex digits. The new
  // count reaches the disk with the SaveState that follows in Answer.
  return fmt::format("sandbox.{}.{:08x}", ++tokenCount_, device());
}

void SandboxBilling::Purchase(const std::string& productId) {
  // Refusals are queued like other answers, with the product id and reason copied, so the listener
  // is not called from inside Purchase.
  const auto fail = [this, productId](PurchaseFailureReason reason) {
    Later(latency_, [this, productId, reason] {
      if (listener_) listener_->OnPurchaseFailed(productId, reason);
    });
  };
  const StoreProduct* product = Listed(productId);
  if (!initialized_) return fail(PurchaseFailureReason::PurchasingUnavailable);
  // Being listed is not enough: the client must also have registered the product in its last
  // Initialize.
  if (!product || std::find(registered_.begin(), registered_.end(), productId) == registered_.end())
    return fail(PurchaseFailureReason::ProductUnavailable);
  // Must come before the IsHeld test, which matches pending purchases too and would report them as
  // DuplicateTransaction.
  for (const Held& h : held_)
    if (h.purchase.productId == productId && h.purchase.state == PurchaseState::Pending)
      return fail(PurchaseFailureReason::ExistingPurchasePending);
  // Bought and not yet used up: the store says the item is already owned.
  if (IsHeld(productId) || IsOwned(productId)) return fail(PurchaseFailureReason::DuplicateTransaction);

  // Scripted answers come before the confirmation and are used one per purchase, in order; a
  // purchase refused by the checks above uses none.
  if (!scripted_.empty()) {
    const SandboxAnswer answer = scripted_.front();
    scripted_.pop_front();
    return Answer(productId, answer);
  }
  if (confirmation_) {
    // Copies of the callback share this flag, so a second answer from the same confirmation is
    // ignored. Without it, two approvals would hold the product twice, as Answer does not repeat
    // the checks of Purchase.
    auto answered = std::make_shared<bool>(false);
    confirmation_(*product, [this, productId, answered](SandboxAnswer answer) {
      if (*answered) return;
      *answered = true;
      Answer(productId, answer);
    });
    return;
  }
  engine::LogInfo("sandbox store: nobody to confirm the purchase of {}; cancelled", productId);
  Answer(productId, SandboxAnswer::Cancel);
}

void SandboxBilling::Answer(const std::string& productId, SandboxAnswer answer) {
  const auto fail = [this, productId](PurchaseFailureReason reason) {
    Later(latency_, [this, productId, reason] {
      if (listener_) listener_->OnPurchaseFailed(productId, reason);
    });
  };
  switch (answer) {
    case SandboxAnswer::Cancel:
      return fail(PurchaseFailureReason::UserCancelled);
    case SandboxAnswer::Decline:
      return fail(PurchaseFailureReason::PaymentDeclined);
    case SandboxAnswer::NetworkError:
      // PurchaseFailureReason has no network value, so the client sees this as
      // PurchasingUnavailable.
      return fail(PurchaseFailureReason::PurchasingUnavailable);
    case SandboxAnswer::Approve:
    case SandboxAnswer::PendingThenApprove:
    case SandboxAnswer::PendingThenDecline:
      break;
  }
  Held held;
  held.purchase = {NewToken(), productId,
                   answer == SandboxAnswer::Approve ? PurchaseState::Purchased : PurchaseState::Pending};
  // Also true for a plain Approve, where it has no effect because ResolvePending returns for
  // purchases that are not pending.
  held.approveWhenResolved = answer != SandboxAnswer::PendingThenDecline;
  held_.push_back(held);
  // Saved before the listener hears of it: if the process ends in between, the purchase is loaded
  // at the next start and delivered by DeliverUnacknowledged.
  SaveState();
  engine::LogInfo("sandbox store: {} {} (token {}); no money is charged",
                  held.purchase.state == PurchaseState::Pending ? "payment pending for" : "purchased", productId,
                  held.purchase.token);
  const StorePurchase purchase = held.purchase;
  Later(latency_, [this, purchase] {
    if (listener_) listener_->OnPurchaseUpdated(purchase);
  });
  // Counted from the same moment as the notice above. With a latency of 1 and a pending time of 5,
  // the listener hears Pending at 1 and the outcome at 6.
  if (purchase.state == PurchaseState::Pending)
    Later(latency_ + pendingSeconds_, [this, token = purchase.token] { ResolvePending(token); });
}

void SandboxBilling::ResolvePending(const std::string& token) {
  Held* held = Find(token);
  // Several timers can exist for one token, for example after a second Initialize; the first one
  // settles the payment and the others end here.
  if (!held || held->purchase.state != PurchaseState::Pending) return;
  if (held->approveWhenResolved) {
    held->purchase.state = PurchaseState::Purchased;
    // Copied because the listener may change held_ while it handles the call, which could leave
    // held dangling.
    const StorePurchase purchase = held->purchase;
    SaveState();
    if (listener_) listener_->OnPurchaseUpdated(purchase);
    return;
  }
  // Taken before the erase destroys the entry. Once it is gone the product is no longer held and
  // can be bought again.
  const std::string productId = held->purchase.productId;
  std::erase_if(held_, [&](const Held& h) { return h.purchase.token == token; });
  SaveState();
  if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailureReason::PaymentDeclined);
}

void SandboxBilling::Acknowledge(const std::string& token) {
  // Queued even with no delay, so a listener that acknowledges inside OnPurchaseUpdated does not
  // remove entries while DeliverUnacknowledged walks held_. acknowledgeDelay_, when set, replaces
  // the usual latency.
  Later(acknowledgeDelay_.value_or(latency_), [this, token] {
    Held* held = Find(token);
    // A second acknowledgement finds no entry, and a pending payment cannot be acknowledged before
    // it is approved.
    if (!held || held->purchase.state != PurchaseState::Purchased) {
      engine::LogWarning("sandbox store: acknowledgement of {} ignored: no such purchase waits for it", token);
      return;
    }
    const StoreProduct* product = Listed(held->purchase.productId);
    // A consumable is simply forgotten and can be bought again. Other types move to owned_, at
    // most once, and a later Purchase of them fails with DuplicateTransaction.
    if (product && product->type != ProductType::Consumable && !IsOwned(product->id)) owned_.push_back(product->id);
    std::erase_if(held_, [&](const Held& h) { return h.purchase.token == token; });
    SaveState();
  });
}

}  // namespace sdk
