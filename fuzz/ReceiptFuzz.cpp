// The store's receipt of a purchase through Purchaser::ParseReceipt: the payload's purchase data
// and signature, or a logged refusal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "game/online/Purchaser.h"

namespace {

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const int errors = fuzz::ErrorsLogged();
  const std::optional<Purchaser::Payload> payload = Purchaser::ParseReceipt(fuzz::Text(data, size));
  if (!payload) {
    fuzz::Require(fuzz::ErrorsLogged() > errors, "a refused receipt is not logged");
    return 0;
  }
  // The payload taken reads back as itself from a receipt written around it.
  const std::string inner = Dump({{"json", payload->json}, {"signature", payload->signature}});
  const std::optional<Purchaser::Payload> again =
      Purchaser::ParseReceipt(Dump({{"Store", "fuzz"}, {"TransactionID", "t"}, {"Payload", inner}}));
  fuzz::Require(again && again->json == payload->json && again->signature == payload->signature,
                "a written receipt reads back otherwise");
  return 0;
}
