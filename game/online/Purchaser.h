#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/foundation/EssentialSingleton.h"
#include "services/LocalStore.h"

// Sells the catalog's HC packs through the platform store. A delivered purchase is recorded in
// the stored setting "pendingPurchases2" and validated by the backend, which credits the HC; the
// currencies are then read back and the entry dropped. An entry whose validation did not finish
// is validated again at the next start, once the catalog and the profile have loaded.
class Purchaser : public EssentialSingleton<Purchaser>, public services::StoreListener {
 public:
  static constexpr const char* kPendingKey = "pendingPurchases2";
  static constexpr int _CAPACITY_PURCHASES = 5;

  struct PendingPurchase {
    std::string receipt;  // identifies the entry
    double price = 0.0;
    std::string isoCurrency;
    std::string itemType;  // "hc" for an HC pack
    std::string itemId;
    bool hasReceipt = false;

    bool operator==(const PendingPurchase&) const = default;
  };

  struct PendingPurchases {
    std::vector<PendingPurchase> purchases;
  };

  // The store's receipt and, inside it, the payload.
  struct Receipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;
  };
  struct Payload {
    std::string json;
    std::string signature;
  };

  std::vector<std::string> consumables;

  void InitializePurchasing(const std::vector<std::string>& items);
  bool IsInitialized() const;
  void BuyProductID(const std::string& productId);
  // "<ISO code> <price>" of an available product; none before initialisation or for an unknown one.
  std::optional<std::string> GetItemLocalizedPrice(const std::string& id) const;
  bool ProductExist(const std::string& productId) const;

  void OnInitializeFailed(const std::string& reason) override;
  ProcessingResult ProcessPurchase(const services::StorePurchase& purchase) override;
  void OnPurchaseFailed(const std::string& productId, services::PurchaseFailureReason reason) override;
  void OnInitialized() override;

  static void SaveNewPurchase(const PendingPurchase& pur);
  static void RemoveSavedPurchase(const std::string& receipt);
  // The stored list; empty when none is stored. A list that does not parse is logged, kept aside
  // under "pendingPurchases2.corrupt" and read as empty.
  static PendingPurchases ReadPending();
  // The receipt's payload; none (logged) when the receipt or its payload does not parse.
  static std::optional<Payload> ParseReceipt(const std::string& receipt);
  engine::Task<void> ValidatePendingPurchases();
  engine::Task<void> ValidatePurchase(PendingPurchase pur, bool fromPending);

 protected:
  void DestroyBehaviour() override;

 private:
  static void WritePending(const PendingPurchases& list);

  bool initialized_ = false;
};
