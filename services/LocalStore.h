#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

// One product the store sells, priced by the game's catalog.
struct StoreProduct {
  std::string id;
  std::int64_t priceCents = 0;
  std::string isoCurrency = "USD";
  bool availableToPurchase = true;

  // The localized price, e.g. 4.99.
  double localizedPrice() const { return static_cast<double>(priceCents) / 100.0; }
};

// A paid purchase as the store hands it to the game. `receipt` is the store module's JSON:
// {"Store", "TransactionID", "Payload"}, the payload itself JSON text {"json", "signature"}: the
// purchase data ({"orderId", "productId", "purchaseTime"}) and its signature by the receipt key.
struct StorePurchase {
  std::string transactionId;
  std::string productId;
  std::string receipt;
};

enum class PurchaseFailureReason { PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, UserCancelled,
                                   Unknown };

// The game's side of the store.
class StoreListener {
 public:
  enum class ProcessingResult { Complete, Pending };

  virtual ~StoreListener() = default;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
  virtual ProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) = 0;
  virtual void OnInitialized() = 0;
};

// The platform store on this machine. A purchase asks Buy or Cancel (a small window dialog, or the
// next scripted outcome in tests); a bought one is signed with the receipt key of the local
// backend's data folder and kept in <data folder>/store-transactions.json until the game completes
// it, so a purchase paid but never completed is delivered again at the next initialisation.
// Callbacks come on the main thread in a later frame. Main thread only.
class LocalStore {
 public:
  // What the buyer does: buys, cancels, or buys and the game dies before it hears of it.
  enum class Outcome { Buy, Cancel, Interrupt };

  // The folder that holds the backend's receipt-signing.key; default <data folder>/backend.
  static inline std::filesystem::path receiptKeyFolder;
  // Asks the buyer; the default shows a window dialog (no dialog possible: Cancel).
  static inline std::function<Outcome(const StoreProduct&)> askBuyer;

  static void Initialize(std::vector<StoreProduct> products, StoreListener* listener);
  // The listener is going away: nothing more is delivered to it.
  static void Detach(const StoreListener* listener);
  static bool IsInitialized() { return listener_ != nullptr; }
  // The product of that id, or null.
  static const StoreProduct* WithId(const std::string& id);
  static void InitiatePurchase(const std::string& productId);
  // The game has recorded the purchase: the store forgets it.
  static void ConfirmPendingPurchase(const std::string& transactionId);

  // The purchases paid and not completed, in payment order. A file that does not parse is moved
  // aside to store-transactions.json.corrupt with a logged error and counts as empty.
  static std::vector<StorePurchase> Unfinished();
  static std::filesystem::path File();

  // Tests: the next purchases follow these outcomes instead of asking.
  static void ScriptOutcome(Outcome outcome) { scripted_.push_back(outcome); }
  static void ResetForTests();

 private:
  static void Deliver(const StorePurchase& purchase);
  static std::optional<StorePurchase> Pay(const StoreProduct& product);
  static Outcome Ask(const StoreProduct& product);

  static inline std::vector<StoreProduct> products_;
  static inline StoreListener* listener_ = nullptr;
  static inline std::deque<Outcome> scripted_;
};

}  // namespace services
