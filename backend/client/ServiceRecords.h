#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace backend {

// Request records have constructors, not aggregate initialisation: see AccountRecords.h.
struct GetCatalogItemsRequest {
  GetCatalogItemsRequest() = default;
  GetCatalogItemsRequest(std::string version) : catalogVersion(std::move(version)) {}

  std::string catalogVersion;
};

struct CatalogItem {
  std::string itemId;
  std::string itemClass;
  std::string displayName;
  std::string customData;  // a JSON text
  std::map<std::string, int> bundledVirtualCurrencies;
  std::map<std::string, int> virtualCurrencyPrices;
};

struct GetCatalogItemsResult {
  std::string catalogVersion;
  std::vector<CatalogItem> catalog;  // in catalog order
};

struct GetTitleDataRequest {
  GetTitleDataRequest() = default;
  GetTitleDataRequest(std::vector<std::string> wanted) : keys(std::move(wanted)) {}

  std::vector<std::string> keys;  // empty: every entry
};

struct GetTitleDataResult {
  std::vector<std::pair<std::string, std::string>> data;
};

// A store receipt: the purchase data JSON text and its signature.
struct ValidatePurchaseReceiptRequest {
  ValidatePurchaseReceiptRequest() = default;
  ValidatePurchaseReceiptRequest(std::string receipt, std::string receiptSignature)
      : receiptJson(std::move(receipt)), signature(std::move(receiptSignature)) {}

  std::string receiptJson;
  std::string signature;
};

struct ValidatePurchaseReceiptResult {
  std::string productId;
  std::map<std::string, int> credited;  // what the purchase added, by currency
};

struct WritePlayerEventRequest {
  WritePlayerEventRequest() = default;
  WritePlayerEventRequest(std::string name, nlohmann::ordered_json eventBody = nlohmann::ordered_json::object())
      : eventName(std::move(name)), body(std::move(eventBody)) {}

  std::string eventName;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
};

struct WritePlayerEventResult {
  std::string eventId;
};

}  // namespace backend
