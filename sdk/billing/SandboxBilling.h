#pragma once
// The sandbox store: a billing service of our own that stands in for the phone's store. It sells
// the products of its listing (assets/settings/sandbox_store.json) at their listed prices, never
// charges money, and answers like a real store: later, on the main thread, with a token per
// purchase, pending payments that complete or fail afterwards, products already owned, lost
// connections, and purchases that stay unacknowledged until the client confirms them, delivered
// again at every start.
//
// What the store holds (unacknowledged purchases, pending payments, owned products) stands in
// <data dir>/sandbox_store.json, as a server would keep it: it outlives the game's process.
// Without a data folder it lives in memory.
//
// Who answers a purchase: the next scripted answer when there is one (tests, headless runs);
// else, in the window, the player on the test-purchase sheet; else (headless, nothing scripted)
// it is cancelled, as nobody is there to confirm it.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "sdk/billing/BillingTypes.h"

namespace sdk {

/// How the sandbox answers one purchase.
enum class SandboxAnswer {
  Approve,
  Cancel,
  Decline,
  /// The payment waits (a slow card), then goes through.
  PendingThenApprove,
  /// The payment waits, then is declined.
  PendingThenDecline,
  NetworkError,
};

class SandboxBilling final : public engine::EngineService {
 public:
  /// Shows the test-purchase confirmation for `product`; `answer` is called once with the choice.
  using Confirmation = std::function<void(const StoreProduct& product, std::function<void(SandboxAnswer)> answer)>;

  explicit SandboxBilling(engine::Engine& engine);
  ~SandboxBilling() override;
  SandboxBilling(const SandboxBilling&) = delete;
  SandboxBilling& operator=(const SandboxBilling&) = delete;

  /// The engine's sandbox store, made on first use.
  static SandboxBilling& Of(engine::Engine& engine);

  /// Connects `listener` and registers the client's products. Answers later with OnInitialized
  /// (the listed ones among them) or OnInitializeFailed, then delivers every purchase not yet
  /// acknowledged. The listener must outlive the store or call Disconnect.
  void Initialize(const std::vector<ProductDefinition>& products, BillingListener* listener);
  void Disconnect(const BillingListener* listener);
  bool initialized() const { return initialized_; }

  /// Starts a purchase; answered later through the listener.
  void Purchase(const std::string& productId);
  /// Confirms a delivered purchase: a consumable is used up (it can be bought again), anything
  /// else stays owned. Reaches the store later; until then the purchase counts as unacknowledged.
  void Acknowledge(const std::string& token);

  // Scripting, for tests and headless runs.
  /// Answers the next purchase that needs an answer with `answer`, in the order scripted.
  void Script(SandboxAnswer answer) { scripted_.push_back(answer); }
  /// The next Initialize fails with `reason`.
  void FailNextInitialize(InitializationFailureReason reason) { initFailure_ = reason; }
  /// Seconds before an answer arrives (0.4 by default) and before a pending payment resolves (5).
  void SetLatency(double seconds) { latency_ = seconds; }
  void SetPendingSeconds(double seconds) { pendingSeconds_ = seconds; }
  /// Seconds before an acknowledgement reaches the store (by default the answer latency).
  void SetAcknowledgeDelay(double seconds) { acknowledgeDelay_ = seconds; }
  /// Who confirms a purchase when nothing is scripted; the window installs its sheet here.
  void SetConfirmation(Confirmation confirmation) { confirmation_ = std::move(confirmation); }
  bool hasConfirmation() const { return static_cast<bool>(confirmation_); }

  /// The listing's entry for `productId`, or null.
  const StoreProduct* Listed(const std::string& productId) const;
  /// Purchases the store still waits to hear acknowledged (pending ones included).
  std::vector<StorePurchase> Unacknowledged() const;
  /// Non-consumable products bought and acknowledged.
  const std::vector<std::string>& owned() const { return owned_; }

 private:
  struct Held {
    StorePurchase purchase;
    /// For a pending payment: whether it goes through when it resolves.
    bool approveWhenResolved = true;
  };
  struct Due {
    double at = 0;
    std::function<void()> run;
  };

  void LoadListing();
  void LoadState();
  void SaveState() const;
  void Later(double seconds, std::function<void()> run);
  void Pump();
  void Answer(const std::string& productId, SandboxAnswer answer);
  void ResolvePending(const std::string& token);
  void DeliverUnacknowledged();
  std::string NewToken();
  Held* Find(const std::string& token);
  bool IsHeld(const std::string& productId) const;
  bool IsOwned(const std::string& productId) const;

  engine::Engine& engine_;
  std::filesystem::path stateFile_;
  std::vector<StoreProduct> listing_;
  std::vector<Held> held_;
  std::vector<std::string> owned_;
  int64_t tokenCount_ = 0;

  BillingListener* listener_ = nullptr;
  bool initialized_ = false;
  std::vector<std::string> registered_;
  std::deque<SandboxAnswer> scripted_;
  std::optional<InitializationFailureReason> initFailure_;
  Confirmation confirmation_;
  double latency_ = 0.4;
  double pendingSeconds_ = 5;
  std::optional<double> acknowledgeDelay_;

  std::vector<Due> due_;
  double clock_ = 0;
  int systemId_ = 0;
};

}  // namespace sdk
