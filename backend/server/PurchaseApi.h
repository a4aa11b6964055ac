#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "backend/server/FieldReader.h"
#include "backend/server/ServerState.h"

namespace backend::server {

// Store receipts: a receipt whose signature checks out with the receipt key credits the HC of its
// pack once. A bad signature, an unreadable receipt or an unknown product is 1021; an order seen
// before (by anyone) is 1022. The credit and the record of the order commit together.
class PurchaseApi {
 public:
  explicit PurchaseApi(ServerState& state) : state_(state) {}

  nlohmann::ordered_json ValidateReceipt(const std::string& ticket, const FieldReader& body);

 private:
  ServerState& state_;
};

}  // namespace backend::server
