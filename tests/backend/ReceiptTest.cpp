/*
 * Validates purchase receipts end to end: a signed receipt is sent by a client, the server checks
 * it, credits the pack's HC and remembers the order so it cannot pay out again. Receipt builds
 * purchases signed with the key from the server's data directory, and Currencies reads the
 * balance, which starts at 123 HC. The last test holds back the server's reply to show that a
 * credit whose answer was lost is not repeated.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

class ReceiptTest : public BackendTest {
 protected:
  // A purchase as the local store would deliver it, signed with the server's receipt key.
  backend::ValidatePurchaseReceiptRequest Receipt(const std::string& orderId,
                                                  const std::string& productId = "com.ferrovane.vantorra.hc.small") {
    // Dumped once and used for both signing and sending, because the signature covers this exact
    // text; serializing again with any difference would invalidate it.
    const std::string json = nlohmann::json{{"orderId", orderId},
                                            {"packageName", "com.ferrovane.vantorra"},
                                            {"productId", productId},
                                            {"purchaseTime", kStartMs},
                                            {"purchaseState", 0},
                                            {"purchaseToken", "token-" + orderId}}
                                 .dump();
    std::string error;
    // Opens the key in the data directory the server uses, so the signature is one the server
    // accepts.
    const auto key = backend::ReceiptSigning::OpenKey(data_.path(), error);
    EXPECT_TRUE(key) << error;
    return {json, backend::ReceiptSigning::Sign(*key, json)};
  }
};

TEST_F(ReceiptTest, AGoodReceiptCreditsItsPackOnceAndOnlyOnce) {
  LoginDevice(client(), "device-1");
  const auto receipt = Receipt("GPA.0001");
  const auto result = Await(client(), client().ValidatePurchaseReceipt(receipt));
  EXPECT_EQ(result.productId, "com.ferrovane.vantorra.hc.small");
  EXPECT_EQ(result.credited, (std::map<std::string, int>{{"HC", 80}}));
  EXPECT_EQ(Currencies(client()).at("HC"), 123 + 80);

  const auto twice = AwaitError(client(), client().ValidatePurchaseReceipt(receipt));
  // A receipt that was already credited gets 1022, distinct from the 1021 for one that does not
  // check out, and the balance stays at 123 + 80 = 203.
  EXPECT_EQ(twice.code, 1022);
  EXPECT_EQ(Currencies(client()).at("HC"), 123 + 80);
  // Nor can another player cash it.
  LoginDevice(other(), "device-2");
  EXPECT_EQ(AwaitError(other(), other().ValidatePurchaseReceipt(receipt)).code, 1022);
  EXPECT_EQ(Currencies(other()).at("HC"), 123);

  Await(client(), client().ValidatePurchaseReceipt(Receipt("GPA.0002", "com.ferrovane.vantorra.hc.large")));
  EXPECT_EQ(Currencies(client()).at("HC"), 123 + 80 + 1200);
  backend::CombinedInfoRequestParams info;
  info.getPlayerProfile = true;
  info.showTotalValueToDateInUsd = true;
  const auto profile = Await(client(), client().GetPlayerCombinedInfo({info})).infoResultPayload.playerProfile;
  ASSERT_TRUE(profile);
  // The total sums both credited purchases, 99 + 999 = 1098; the refused repeats add nothing.
  EXPECT_EQ(profile->totalValueToDateInUsd, 99 + 999);
}

TEST_F(ReceiptTest, ReceiptsThatDoNotCheckOutGive1021AndCreditNothing) {
  LoginDevice(client(), "device-1");
  const auto good = Receipt("GPA.0100");
  const auto foreign = backend::SigningKey::Generate();
  std::string tampered = good.receiptJson;
  // Turns the small pack into the large one, leaving the JSON well formed, so only the original
  // signature no longer fitting the text gives it away.
  tampered.replace(tampered.find("hc.small"), 8, "hc.large");
  const std::string unsignedOrder = nlohmann::json{{"productId", "com.ferrovane.vantorra.hc.small"}}.dump();
  const struct {
    const char* what;
    backend::ValidatePurchaseReceiptRequest request;
  } cases[] = {
      {"a changed receipt", {tampered, good.signature}},
      {"another key's signature", {good.receiptJson, backend::ReceiptSigning::Sign(foreign, good.receiptJson)}},
      {"a signature that is no Base64", {good.receiptJson, "%%%"}},
      {"no signature", {good.receiptJson, ""}},
      {"a product that is no HC pack", Receipt("GPA.0101", "sc_small")},
      {"an unknown product", Receipt("GPA.0102", "com.example.nothing")},
      {"no order id", Receipt("", "com.ferrovane.vantorra.hc.small")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto error = AwaitError(client(), client().ValidatePurchaseReceipt(c.request));
    EXPECT_EQ(error.code, 1021);
    EXPECT_EQ(error.httpStatus, 400);
  }
  EXPECT_EQ(Currencies(client()).at("HC"), 123);
  // The good one was not spent by those attempts.
  Await(client(), client().ValidatePurchaseReceipt(good));
  EXPECT_EQ(Currencies(client()).at("HC"), 123 + 80);
}

// The server commits, then the reply never reaches the client (its time-out passes first). The
// game validates the pending receipt again; the backend must not credit it twice.
TEST_F(ReceiptTest, ARepeatedValidationAfterALostReplyCreditsOnce) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  // The fixture's running server is replaced because the hook has to be in place before Start.
  StopServer();
  server_ = MakeServer();
  server_->SetBeforeReplyHookForTests([&](const std::string& path) {
    // Only receipt replies are held back; the login below must still finish within the client's
    // 200 ms.
    if (path != backend::protocol::kValidateReceipt) return;
    std::unique_lock lock(mutex);
    // The predicate keeps spurious wake-ups from letting the reply out early. As release stays
    // true afterwards, the second validation passes through without waiting.
    released.wait(lock, [&] { return release; });
  });
  ASSERT_TRUE(server_->Start());
  auto impatient = MakeClient(std::chrono::milliseconds(200));
  LoginDevice(*impatient, "device-1");
  const auto receipt = Receipt("GPA.0200");

  const auto lost = AwaitError(*impatient, impatient->ValidatePurchaseReceipt(receipt));
  // The client gave up after 200 ms while the hook still held the reply, so it cannot know whether
  // the purchase was credited.
  EXPECT_EQ(lost.code, static_cast<int>(backend::ErrorCode::NoReply));
  {
    // The flag is set under the mutex so the waiting thread cannot miss the change between testing
    // it and going to sleep.
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();

  // The 1022 shows that the first attempt was credited before its reply got lost, and the balance
  // of 203 that it was credited only once.
  EXPECT_EQ(AwaitError(*impatient, impatient->ValidatePurchaseReceipt(receipt)).code, 1022);
  EXPECT_EQ(Currencies(*impatient).at("HC"), 123 + 80);
}

}  // namespace
}  // namespace backendtest
