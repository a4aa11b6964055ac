/*
 * Takes a purchase from the store's buy call to a backend-validated receipt, with a stored list
 * bridging the gap between the two. The store reports back through the listener methods: a
 * delivered purchase is written to the list first, then validated in a task that nobody waits for,
 * and it leaves the list once the backend accepts or finally rejects it. Start-up runs the same
 * validation over the entries left behind. The wait overlay goes up when buying starts and comes
 * down on failure or after a fresh purchase's validation, but retries do not touch it.
 */
#include "game/online/Purchaser.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "backend/ErrorCode.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/utils/Utils.h"
#include "game/online/BackendUtils.h"
#include "game/online/MyAnalytics.h"
#include "game/online/MyProfile.h"
#include "game/ui/popups/UINetworkWait.h"

namespace {

using Json = nlohmann::json;

void OverlayOff() {
  if (UINetworkWait::IsShown()) UINetworkWait::Instance()->Toggle(false);
}

const char* ReasonName(services::PurchaseFailureReason reason) {
  switch (reason) {
    case services::PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case services::PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case services::PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case services::PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case services::PurchaseFailureReason::Unknown: break;
  }
  return "Unknown";
}

// The keys must match those FromJson reads. Since each inner pair starts with a string, the
// library builds an object, not an array.
Json ToJson(const Purchaser::PendingPurchase& p) {
  return {{"receipt", p.receipt},   {"price", p.price},   {"isoCurrency", p.isoCurrency},
          {"itemType", p.itemType}, {"itemId", p.itemId}, {"hasReceipt", p.hasReceipt}};
}

// A key of `entry` as T; absent keys keep `fallback`, a key of another type throws.
template <class T>
T Field(const Json& entry, const char* key, T fallback) {
  const auto it = entry.find(key);
  return it == entry.end() ? fallback : it->get<T>();
}

Purchaser::PendingPurchase FromJson(const Json& entry) {
  // ReadPending catches this, so a single malformed entry sets the whole stored list aside.
  if (!entry.is_object()) throw std::runtime_error("an entry is not an object");
  Purchaser::PendingPurchase p;
  // Missing keys are tolerated: an entry holding just a receipt reads back with price 0.0 and
  // hasReceipt false, and ValidatePurchase then does not send it to the backend.
  p.receipt = Field<std::string>(entry, "receipt", {});
  p.price = Field<double>(entry, "price", 0.0);
  p.isoCurrency = Field<std::string>(entry, "isoCurrency", {});
  p.itemType = Field<std::string>(entry, "itemType", {});
  p.itemId = Field<std::string>(entry, "itemId", {});
  p.hasReceipt = Field<bool>(entry, "hasReceipt", false);
  return p;
}

// A text key of the JSON object text `text`, or none.
std::optional<std::string> TextKey(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// ---- the stored list

Purchaser::PendingPurchases Purchaser::ReadPending() {
  PendingPurchases list;
  if (!engine::PlayerPrefs::HasKey(kPendingKey)) return list;
  const std::string text = engine::PlayerPrefs::GetString(kPendingKey);
  try {
    const Json stored = Json::parse(text);
    // Asking for the array type makes a "purchases" value of another kind throw; iterating it
    // directly would accept an object or a single value. A missing key throws from at().
    for (const Json& entry : stored.at("purchases").get_ref<const Json::array_t&>()) list.purchases.push_back(FromJson(entry));
    return list;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Purchaser: the stored purchases do not parse (") + e.what() +
                            "); kept under " + kPendingKey + ".corrupt");
    // The text is copied aside before the original key is deleted. The next read finds no key and
    // starts with an empty list instead of failing again.
    engine::PlayerPrefs::SetString(std::string(kPendingKey) + ".corrupt", text);
    engine::PlayerPrefs::DeleteKey(kPendingKey);
    engine::PlayerPrefs::Save();
    return {};
  }
}

// Replaces the whole stored value. An emptied list is stored as an empty array, so the key still
// exists after the last entry has gone.
void Purchaser::WritePending(const PendingPurchases& list) {
  Json purchases = Json::array();
  for (const PendingPurchase& p : list.purchases) purchases.push_back(ToJson(p));
  engine::PlayerPrefs::SetString(kPendingKey, Json{{"purchases", purchases}}.dump());
  engine::PlayerPrefs::Save();
}

void Purchaser::SaveNewPurchase(const PendingPurchase& pur) {
  PendingPurchases list = ReadPending();
  // The capacity is a minimum to reserve, not a limit on entries: two stored entries reserve 5,
  // seven reserve 8.
  list.purchases.reserve(std::max<std::size_t>(list.purchases.size() + 1, _CAPACITY_PURCHASES));
  // The receipt is the identity, so a purchase delivered twice by the store is kept once.
  const bool known = std::any_of(list.purchases.begin(), list.purchases.end(),
                                 [&pur](const PendingPurchase& p) { return p.receipt == pur.receipt; });
  if (!known) list.purchases.push_back(pur);
  WritePending(list);
}

void Purchaser::RemoveSavedPurchase(const std::string& receipt) {
  PendingPurchases list = ReadPending();
  // Removing the first match is enough, because SaveNewPurchase does not add a receipt that is
  // already listed. Without a match the list is written back unchanged.
  const auto it = std::find_if(list.purchases.begin(), list.purchases.end(),
                               [&receipt](const PendingPurchase& p) { return p.receipt == receipt; });
  if (it != list.purchases.end()) list.purchases.erase(it);
  WritePending(list);
}

std::optional<Purchaser::Payload> Purchaser::ParseReceipt(const std::string& receipt) {
  // The payload is JSON text held inside a JSON string, hence two parses. With exceptions turned
  // off, bad text yields a discarded value that fails is_object, so every malformed layer ends in
  // the one error below. For example, a Payload string containing json "a" and signature "b"
  // returns that pair.
  const Json outer = Json::parse(receipt, nullptr, false);
  const std::optional<std::string> payloadText = outer.is_object() ? TextKey(outer, "Payload") : std::nullopt;
  const Json payload = payloadText ? Json::parse(*payloadText, nullptr, false) : Json();
  const auto json = payload.is_object() ? TextKey(payload, "json") : std::nullopt;
  const auto signature = payload.is_object() ? TextKey(payload, "signature") : std::nullopt;
  if (!json || !signature) {
    engine::Debug::LogError("Purchaser: a receipt does not parse; its purchase stays pending");
    return std::nullopt;
  }
  return Payload{*json, *signature};
}

// ---- the store

void Purchaser::DestroyBehaviour() { services::LocalStore::Detach(this); }

void Purchaser::InitializePurchasing(const std::vector<std::string>& items) {
  if (IsInitialized()) return;
  consumables = items;
  const Catalog* catalog = Catalog::Instance();
  std::vector<services::StoreProduct> products;
  for (const std::string& id : consumables) {
    services::StoreProduct product;
    product.id = id;
    // Prices come from the catalog in cents. An id without a matching pack, or a missing catalog,
    // leaves the product's default price.
    if (catalog) {
      for (const auto& pack : catalog->hcPacks)
        if (pack.id == id) product.priceCents = pack.price;
    }
    products.push_back(std::move(product));
  }
  // The store keeps this object as its listener until DestroyBehaviour detaches it.
  services::LocalStore::Initialize(std::move(products), this);
}

bool Purchaser::IsInitialized() const { return initialized_ && services::LocalStore::IsInitialized(); }

void Purchaser::OnInitialized() {
  // Set before anything else, because product lookups and buying are refused until both this flag
  // and the store say ready.
  initialized_ = true;
  // May start before the game data is there; the task itself waits for the catalog and the
  // profile.
  ValidatePendingPurchases().Forget();
}

// The initialised flag stays false, so products count as absent and BuyProductID returns without
// raising the overlay.
void Purchaser::OnInitializeFailed(const std::string& reason) {
  engine::Debug::LogWarning("Purchaser: the store did not initialise (" + reason + ")");
}

bool Purchaser::ProductExist(const std::string& productId) const {
  // The store is queried only once it is initialised; before that every id counts as unknown.
  const services::StoreProduct* product = IsInitialized() ? services::LocalStore::WithId(productId) : nullptr;
  return product && product->availableToPurchase;
}

std::optional<std::string> Purchaser::GetItemLocalizedPrice(const std::string& id) const {
  if (!ProductExist(id)) return std::nullopt;
  // ProductExist has just found this id, so the pointer is used without a null check.
  const services::StoreProduct* product = services::LocalStore::WithId(id);
  return product->isoCurrency + " " + Ferrovane::Utils::Utils::GetFormattedNumber(product->localizedPrice());
}

void Purchaser::BuyProductID(const std::string& productId) {
  if (!ProductExist(productId)) return;
  // Raised before the store is called, so an answer that comes during the call can still take it
  // down.
  if (UINetworkWait* wait = UINetworkWait::Instance()) wait->Toggle(true);
  services::LocalStore::InitiatePurchase(productId);
}

void Purchaser::OnPurchaseFailed(const std::string& productId, services::PurchaseFailureReason reason) {
  engine::Debug::Log("Purchaser: the purchase of " + productId + " failed: " + ReasonName(reason));
  OverlayOff();
}

services::StoreListener::ProcessingResult Purchaser::ProcessPurchase(const services::StorePurchase& purchase) {
  PendingPurchase pur;
  pur.receipt = purchase.receipt;
  pur.hasReceipt = !purchase.receipt.empty();
  pur.itemId = purchase.productId;
  // The type is read from the id: "game.hc.small" gives "hc", "game.gold.small" gives an empty
  // type, for which no currencies are read back.
  pur.itemType = purchase.productId.find(".hc.") != std::string::npos ? "hc" : "";
  // Price and currency are copied now, so that a retry in a later session can still report them to
  // analytics. A product the store does not know leaves 0.0 and an empty currency.
  if (const services::StoreProduct* product = services::LocalStore::WithId(purchase.productId)) {
    pur.price = product->localizedPrice();
    pur.isoCurrency = product->isoCurrency;
  }
  // Stored before validation starts, so a crash or a lost connection in between leaves an entry to
  // retry.
  SaveNewPurchase(pur);
  ValidatePurchase(pur, false).Forget();
  // From here on the stored list is the game's only record of the purchase.
  return ProcessingResult::Complete;
}

// ---- validation

engine::Task<void> Purchaser::ValidatePurchase(PendingPurchase pur, bool fromPending) {
  // Without a receipt, a login or a readable payload the backend is not called and the entry stays
  // stored for a later start.
  const std::optional<Payload> payload =
      pur.hasReceipt && BackendUtils::IsClientLoggedIn() ? ParseReceipt(pur.receipt) : std::nullopt;
  if (payload) {
    try {
      co_await BackendUtils::ValidateGooglePlayPurchase(
          backend::ValidatePurchaseReceiptRequest(payload->json, payload->signature));
      // Reached only when the backend call returned without throwing. An exception from here on to
      // the removal leaves the entry stored; if the backend then answers the retry with
      // ReceiptAlreadyUsed, the entry is dropped.
      if (pur.itemType == "hc" && MyProfile::Instance()) MyProfile::Instance()->UpdateCurrencys(pur.itemId);
      RemoveSavedPurchase(pur.receipt);
      // Comes after the removal, so trouble in analytics cannot bring the entry back for another
      // validation.
      MyAnalytics::TrackPurchase(pur.itemId, pur.price, pur.isoCurrency);
    } catch (const BackendException& e) {
      const auto code = static_cast<backend::ErrorCode>(e.code());
      // These two answers are final for a receipt, so retrying would be pointless. With any other
      // code the entry stays for the next start.
      if (code == backend::ErrorCode::InvalidReceipt || code == backend::ErrorCode::ReceiptAlreadyUsed) {
        RemoveSavedPurchase(pur.receipt);
      } else {
        engine::Debug::LogWarning("Purchaser: the purchase of " + pur.itemId + " is not validated yet (" +
                                  std::to_string(e.code()) + ")");
      }
    } catch (const engine::OperationCanceledException&) {
      // Cancellation must reach the awaiting task, so it is passed on and not logged as a failed
      // validation like the exceptions below.
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("Purchaser: the purchase of " + pur.itemId + " is not validated yet (" + e.what() + ")");
    }
  }
  // A retry at start-up did not raise the overlay, and lowering it could hide one that belongs to
  // a purchase in progress.
  if (!fromPending) OverlayOff();
}

engine::Task<void> Purchaser::ValidatePendingPurchases() {
  while (!(Catalog::loaded && PlayerProfile::loaded)) co_await engine::Delay(100);
  if (!engine::PlayerPrefs::HasKey(kPendingKey)) co_return;
  try {
    // The loop walks a copy of the list, which lives until the loop ends, so ValidatePurchase can
    // rewrite the stored list meanwhile. Entries are validated one after another; a purchase made
    // during the loop is not in the copy and is handled by its own task.
    for (const PendingPurchase& entry : ReadPending().purchases) co_await ValidatePurchase(entry, true);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Purchaser: the pending purchases wait for the next start: ") + e.what());
  }
}
