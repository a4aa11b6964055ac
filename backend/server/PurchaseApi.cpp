/*
 * Turns a signed store receipt into HC on the player's profile. The signature is verified over the
 * receipt's raw text before the transaction starts; inside it the session is checked, the receipt
 * is matched to a catalog pack, the order is recorded and the profile is changed and saved. The
 * amount comes from the catalog, not from the receipt, which supplies just the order and product
 * ids.
 */
#include "backend/server/PurchaseApi.h"

#include <algorithm>
#include <limits>

#include "backend/ReceiptSigning.h"
#include "backend/server/ApiError.h"
#include "backend/server/Authenticator.h"
#include "backend/server/ProfileStore.h"

namespace backend::server {

namespace {

constexpr std::size_t kMaxReceipt = 16 * 1024;

struct Purchase {
  std::string orderId;
  std::string productId;
  std::int64_t hc = 0;
  std::int64_t priceRm = 0;  // the pack's real-money price in cents
};

[[noreturn]] void Invalid(const std::string& why) { throw ApiError(ErrorCode::InvalidReceipt, why); }

Purchase ReadPurchase(const std::string& receiptJson, const CatalogStore& catalog) {
  const nlohmann::ordered_json receipt = nlohmann::ordered_json::parse(receiptJson, nullptr, false);
  if (!receipt.is_object()) Invalid("the receipt is not a JSON object");
  // A missing field and one that is not a string both read as "", which the check below refuses.
  const auto text = [&receipt](const char* name) {
    const auto it = receipt.find(name);
    return it != receipt.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  Purchase purchase{text("orderId"), text("productId")};
  if (purchase.orderId.empty() || purchase.productId.empty()) Invalid("the receipt needs an orderId and a productId");
  const nlohmann::json* pack = catalog.FindItem(purchase.productId, "hcpack");
  if (!pack) Invalid("the receipt names no HC pack of the catalog");
  purchase.hc = CatalogStore::Bundled(*pack, "HC");
  // Refused before the order is recorded, so a pack without HC does not use up its order id.
  if (purchase.hc <= 0) Invalid("the receipt's pack grants no HC");
  purchase.priceRm = (*pack)["VirtualCurrencyPrices"].value("RM", std::int64_t{0});
  return purchase;
}

}  // namespace

nlohmann::ordered_json PurchaseApi::ValidateReceipt(const std::string& ticket, const FieldReader& body) {
  const std::string receiptJson = body.Text("receiptJson", kMaxReceipt);
  const std::string signature = body.Text("signature", 1024);
  const std::int64_t now = state_.Now();

  // Checked before the database is held; the session is checked first all the same.
  const bool signedByStore = ReceiptSigning::Verify(*state_.receiptKey, receiptJson, signature);

  return state_.db->Run([&](Transaction& tx) -> nlohmann::ordered_json {
    const std::string playerId = Authenticator::Require(tx, ticket, now);
    if (!signedByStore) Invalid("the receipt's signature does not match");
    const Purchase purchase = ReadPurchase(receiptJson, state_.content->catalog);
    auto record = tx.Query(
        "INSERT INTO receipts (order_id, player_id, product_id, credited_hc, price_rm, validated_ms) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (order_id) DO NOTHING");
    record.Bind(1, purchase.orderId).Bind(2, playerId).Bind(3, purchase.productId);
    // Zero changed rows means the order id was already there. Recording comes before the credit so
    // that a repeated order stops here with the profile untouched.
    if (record.Bind(4, purchase.hc).Bind(5, purchase.priceRm).Bind(6, now).Run() == 0) {
      throw ApiError(ErrorCode::ReceiptAlreadyUsed, "this receipt was used before");
    }
    auto edit = state_.profiles.Take(playerId, state_.profiles.LoadOrCreate(tx, playerId, *state_.content, now));
    nlohmann::json& profile = edit.profile;
    const std::int64_t total = profile.value("HC", std::int64_t{0}) + purchase.hc;
    // The balance is held to the 32-bit maximum: 2,147,483,000 plus a pack of 1,000 is stored as
    // 2,147,483,647. The sum is made in 64 bits, so it can pass that limit before it is cut.
    profile["HC"] = std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max());
    state_.profiles.Save(tx, playerId, std::move(profile), edit.storedItems);
    tx.Commit();
    // Reports the pack's full HC, even when the cap above let less of it through.
    return {{"productId", purchase.productId}, {"credited", {{"HC", purchase.hc}}}};
  });
}

}  // namespace backend::server
