/*
 * Simulates a store whose paid purchases survive a restart. InitiatePurchase gets the buyer's
 * decision at once, and Pay signs and saves the purchase before a posted task tells the listener.
 * The entry stays in the file until it is confirmed, and Initialize replays what is left. Posted
 * tasks compare their captured listener with the current one before using it, because it may have
 * been detached in between.
 */
#include "services/LocalStore.h"

#include <SDL.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "backend/Codec.h"
#include "backend/ReceiptSigning.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "services/AtomicFile.h"

namespace services {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreName = "GooglePlay";

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ConfirmPendingPurchase finds a purchase by this id alone, so ids must not repeat. A failure of
// the random source throws out through Pay and InitiatePurchase before anything is stored.
std::string NewOrderId() {
  std::string bytes(12, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("RAND_bytes failed");
  return "LOCAL." + backend::Codec::Hex(bytes);
}

bool Store(const std::vector<StorePurchase>& all) {
  nlohmann::json array = nlohmann::json::array();
  for (const StorePurchase& p : all)
    array.push_back({{"transactionId", p.transactionId}, {"productId", p.productId}, {"receipt", p.receipt}});
  std::string error;
  if (AtomicFile::Write(LocalStore::File(), array.dump(2) + "\n", error)) return true;
  engine::Debug::LogError("LocalStore: could not write " + LocalStore::File().string() + " (" + error + ")");
  return false;
}

LocalStore::Outcome ShowDialog(const StoreProduct& product) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Buy"},
  };
  char price[32];
  // 499 cents prints as 4.99, so the question reads like "Buy gems for USD 4.99?".
  std::snprintf(price, sizeof price, "%.2f", product.localizedPrice());
  const std::string message = "Buy " + product.id + " for " + product.isoCurrency + " " + price + "?";
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Store", message.c_str(), 2, buttons, nullptr};
  int chosen = 0;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    engine::Debug::LogWarning(std::string("LocalStore: no purchase dialog can be shown (") + SDL_GetError() +
                              "); the purchase is cancelled");
    return LocalStore::Outcome::Cancel;
  }
  // Only the Buy button's id, 1, counts as consent; SDL reports -1 when the box is closed without
  // a button, and that cancels.
  return chosen == 1 ? LocalStore::Outcome::Buy : LocalStore::Outcome::Cancel;
}

}  // namespace

fs::path LocalStore::File() { return engine::Application::persistentDataPath() / "store-transactions.json"; }

// Replaces the catalog and the listener together. A null listener still installs the products, but
// IsInitialized stays false and no callback is posted.
void LocalStore::Initialize(std::vector<StoreProduct> products, StoreListener* listener) {
  products_ = std::move(products);
  listener_ = listener;
  if (!listener) return;
  engine::MainThreadQueue::Post([listener] {
    if (listener_ != listener) return;
    listener->OnInitialized();
    // What was paid and never completed comes again.
    for (const StorePurchase& purchase : Unfinished()) {
      // A callback may detach or replace the listener, so this is checked again before each
      // delivery.
      if (listener_ != listener) return;
      Deliver(purchase);
    }
  });
}

void LocalStore::Detach(const StoreListener* listener) {
  // A late Detach from a listener that was already replaced leaves the new one in place.
  if (listener_ == listener) listener_ = nullptr;
}

// The pointer leads into products_, so it does not outlive the next Initialize or ResetForTests.
const StoreProduct* LocalStore::WithId(const std::string& id) {
  const auto it = std::find_if(products_.begin(), products_.end(), [&id](const StoreProduct& p) { return p.id == id; });
  return it == products_.end() ? nullptr : &*it;
}

LocalStore::Outcome LocalStore::Ask(const StoreProduct& product) {
  // Scripted outcomes are used up first, in order; then askBuyer decides if set, and otherwise the
  // dialog.
  if (!scripted_.empty()) {
    const Outcome next = scripted_.front();
    scripted_.pop_front();
    return next;
  }
  return askBuyer ? askBuyer(product) : ShowDialog(product);
}

void LocalStore::InitiatePurchase(const std::string& productId) {
  // The result belongs to the listener that asked; one installed before the posted task runs does
  // not receive it.
  StoreListener* listener = listener_;
  if (!listener) return;
  const StoreProduct* product = WithId(productId);
  // An unknown id and an unavailable product fail alike, without asking the buyer. The failure is
  // posted so that the listener is not called from inside its own call to InitiatePurchase.
  if (!product || !product->availableToPurchase) {
    engine::MainThreadQueue::Post([listener, productId] {
      if (listener_ == listener) listener->OnPurchaseFailed(productId, PurchaseFailureReason::ProductUnavailable);
    });
    return;
  }
  const Outcome outcome = Ask(*product);
  std::optional<StorePurchase> paid;
  // Interrupt pays too. The purchase is on disk before the listener hears of it, so a listener
  // lost from here on only delays delivery until a later Initialize.
  if (outcome != Outcome::Cancel) paid = Pay(*product);
  engine::MainThreadQueue::Post([listener, productId, outcome, paid] {
    if (listener_ != listener) return;
    if (outcome == Outcome::Cancel) listener->OnPurchaseFailed(productId, PurchaseFailureReason::UserCancelled);
    else if (!paid) listener->OnPurchaseFailed(productId, PurchaseFailureReason::Unknown);
    else if (outcome == Outcome::Buy) Deliver(*paid);
    // Interrupt: paid, and the game never hears of it until the next start.
  });
}

// Returns a purchase only once it is both signed and saved. A missing key or a failed write gives
// nullopt, which InitiatePurchase reports as Unknown.
std::optional<StorePurchase> LocalStore::Pay(const StoreProduct& product) {
  const fs::path keyFolder = receiptKeyFolder.empty() ? engine::Application::persistentDataPath() / "backend" : receiptKeyFolder;
  std::string error;
  const auto key = backend::ReceiptSigning::OpenKey(keyFolder, error);
  if (!key) {
    engine::Debug::LogError("LocalStore: no receipt key (" + error + ")");
    return std::nullopt;
  }
  StorePurchase purchase;
  purchase.transactionId = NewOrderId();
  purchase.productId = product.id;
  // The signature covers these exact bytes, so the text is serialized once and embedded as a
  // string. Embedding it as an object and serializing it again could change the bytes and break
  // verification.
  const std::string data = nlohmann::json{{"orderId", purchase.transactionId},
                                          {"productId", product.id},
                                          {"purchaseTime", NowMs()}}.dump();
  const std::string payload = nlohmann::json{{"json", data}, {"signature", backend::ReceiptSigning::Sign(*key, data)}}.dump();
  purchase.receipt =
      nlohmann::json{{"Store", kStoreName}, {"TransactionID", purchase.transactionId}, {"Payload", payload}}.dump();
  std::vector<StorePurchase> all = Unfinished();
  all.push_back(purchase);
  if (!Store(all)) return std::nullopt;
  return purchase;
}

void LocalStore::Deliver(const StorePurchase& purchase) {
  // Reads listener_ without a null check, so callers must have checked it just before. Pending
  // leaves the entry in the file until the game calls ConfirmPendingPurchase itself.
  if (listener_->ProcessPurchase(purchase) == StoreListener::ProcessingResult::Complete)
    ConfirmPendingPurchase(purchase.transactionId);
}

void LocalStore::ConfirmPendingPurchase(const std::string& transactionId) {
  std::vector<StorePurchase> all = Unfinished();
  const auto it = std::find_if(all.begin(), all.end(),
                               [&transactionId](const StorePurchase& p) { return p.transactionId == transactionId; });
  // Confirming an unknown or already confirmed id changes nothing.
  if (it == all.end()) return;
  all.erase(it);
  // If this write fails the entry stays, and the next Initialize delivers it again; the listener
  // must cope with a repeated transactionId.
  Store(all);
}

std::vector<StorePurchase> LocalStore::Unfinished() {
  const fs::path file = File();
  const std::optional<std::string> text = AtomicFile::Read(file);
  if (!text) return {};
  try {
    const nlohmann::json stored = nlohmann::json::parse(*text);
    std::vector<StorePurchase> all;
    // A root that is not an array, or an entry lacking a field, throws here, and the whole file is
    // set aside rather than read in part.
    for (const nlohmann::json& entry : stored.get_ref<const nlohmann::json::array_t&>()) {
      all.push_back({entry.at("transactionId").get<std::string>(), entry.at("productId").get<std::string>(),
                     entry.at("receipt").get<std::string>()});
    }
    return all;
  } catch (const nlohmann::json::exception& error) {
    AtomicFile::MoveAside(file, "LocalStore", std::string("is not a list of purchases (") + error.what() + ")");
    return {};
  }
}

// Clears the state in memory only; purchases in the store file remain.
void LocalStore::ResetForTests() {
  products_.clear();
  listener_ = nullptr;
  scripted_.clear();
  askBuyer = nullptr;
  receiptKeyFolder.clear();
}

}  // namespace services
