/*
 * Runs the local store and the rewarded videos through whole user journeys: buying, cancelling,
 * being interrupted, restarting, and watching or skipping an ad. A recording listener stands in
 * for the game, and its answer decides whether a delivered purchase is finished or stays on file
 * for the next start. Store and ad state is static, so the fixture resets both around each test,
 * while the transaction file lives in a temporary folder that lasts the whole test. Time moves
 * only through engine steps, which also give the services the frames they need to deliver results.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/ReceiptSigning.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "services/LocalStore.h"
#include "services/RewardedVideos.h"

namespace {

using services::LocalStore;
using services::RewardedVideos;

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-store-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A listener that records what the store delivers and answers as told.
struct Recorder : services::StoreListener {
  int initialized = 0;
  std::vector<services::StorePurchase> delivered;
  std::vector<services::PurchaseFailureReason> failures;
  // What ProcessPurchase returns. Set it to Pending before the purchase is delivered to leave the
  // purchase unfinished.
  ProcessingResult answer = ProcessingResult::Complete;

  void OnInitializeFailed(const std::string&) override {}
  ProcessingResult ProcessPurchase(const services::StorePurchase& purchase) override {
    delivered.push_back(purchase);
    return answer;
  }
  void OnPurchaseFailed(const std::string&, services::PurchaseFailureReason reason) override {
    // Keeps the reason but not the product, so tests tell failures apart by their order.
    failures.push_back(reason);
  }
  void OnInitialized() override { ++initialized; }
};

class StoreServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(folder_.path());
    LocalStore::ResetForTests();
    RewardedVideos::ResetForTests();
    // Keeps the signing key inside the temporary folder, where the receipt test opens the same key
    // to verify with.
    LocalStore::receiptKeyFolder = folder_.path() / "backend";
    engine::Debug::SetSink([this](const engine::LogEntry& entry) { log_.push_back(entry.message); });
  }
  void TearDown() override {
    engine::Debug::SetSink(nullptr);
    LocalStore::ResetForTests();
    RewardedVideos::ResetForTests();
    engine::Engine::Reset();
  }

  // Offers one product that can be bought and one marked unavailable, then steps a frame so that
  // the initialization, and any purchase left from before, reaches the recorder. The store keeps
  // the recorder's address, so the recorder must outlive its use or be detached first. Calling
  // this again with another recorder plays the part of a restart.
  void Start(Recorder& recorder) {
    LocalStore::Initialize({{"pack.hc.small", 99}, {"pack.gone", 500, "USD", false}}, &recorder);
    engine::Engine::Step(0.05f);
  }
  // Steps `seconds` of real time in frames of 0.1 s.
  static void RunFor(float seconds) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.3 s gives 3 steps even if
    // the float product lands just under 3.
    for (int i = 0; i < static_cast<int>(seconds * 10.f + 0.5f); ++i) engine::Engine::Step(0.1f);
  }

  Folder folder_;
  std::vector<std::string> log_;
};

TEST_F(StoreServicesTest, ABoughtPurchaseCarriesAReceiptTheBackendKeyVerifies) {
  Recorder recorder;
  Start(recorder);
  ASSERT_EQ(recorder.initialized, 1);
  // Prices are given in hundredths, so 99 reads back as 0.99.
  EXPECT_DOUBLE_EQ(LocalStore::WithId("pack.hc.small")->localizedPrice(), 0.99);
  LocalStore::ScriptOutcome(LocalStore::Outcome::Buy);
  LocalStore::InitiatePurchase("pack.hc.small");
  engine::Engine::Step(0.05f);
  ASSERT_EQ(recorder.delivered.size(), 1u);

  const auto receipt = nlohmann::json::parse(recorder.delivered[0].receipt);
  EXPECT_EQ(receipt.at("TransactionID"), recorder.delivered[0].transactionId);
  // The receipt is nested: Payload is a string that holds JSON, and its json field is again a
  // string. That inner text stays unparsed here because the signature covers its exact characters.
  const auto payload = nlohmann::json::parse(receipt.at("Payload").get<std::string>());
  const std::string data = payload.at("json");
  EXPECT_EQ(nlohmann::json::parse(data).at("productId"), "pack.hc.small");
  EXPECT_EQ(nlohmann::json::parse(data).at("orderId"), recorder.delivered[0].transactionId);
  std::string error;
  const auto key = backend::ReceiptSigning::OpenKey(folder_.path() / "backend", error);
  ASSERT_TRUE(key) << error;
  EXPECT_TRUE(backend::ReceiptSigning::Verify(*key, data, payload.at("signature").get<std::string>()));
  // A trailing space leaves the JSON's meaning unchanged but must still break the signature.
  EXPECT_FALSE(backend::ReceiptSigning::Verify(*key, data + " ", payload.at("signature").get<std::string>()));
  EXPECT_TRUE(LocalStore::Unfinished().empty());  // completed at once
}

TEST_F(StoreServicesTest, CancelledUnavailableAndUnknownPurchasesFailWithoutAReceipt) {
  Recorder recorder;
  Start(recorder);
  LocalStore::ScriptOutcome(LocalStore::Outcome::Cancel);
  LocalStore::InitiatePurchase("pack.hc.small");
  LocalStore::InitiatePurchase("pack.gone");
  LocalStore::InitiatePurchase("pack.unknown");
  engine::Engine::Step(0.05f);
  using Reason = services::PurchaseFailureReason;
  // In the order of the calls. The scripted cancel accounts for the first; the other two fail
  // because the product is marked unavailable or isn't in the catalogue.
  EXPECT_EQ(recorder.failures, (std::vector<Reason>{Reason::UserCancelled, Reason::ProductUnavailable,
                                                    Reason::ProductUnavailable}));
  EXPECT_TRUE(recorder.delivered.empty());
  EXPECT_TRUE(LocalStore::Unfinished().empty());
}

TEST_F(StoreServicesTest, APurchasePaidButNotCompletedComesAgainAtTheNextStart) {
  // Two ways to end up paid but unfinished. An interrupted purchase never reaches the listener, so
  // nothing is delivered; a bought one is delivered once and answered with Pending. Both must
  // leave exactly one entry on file.
  for (auto outcome : {LocalStore::Outcome::Interrupt, LocalStore::Outcome::Buy}) {
    SCOPED_TRACE(outcome == LocalStore::Outcome::Interrupt ? "interrupted" : "left pending");
    // An optional lets the listener be destroyed halfway through the test, as when the game
    // closes.
    std::optional<Recorder> first(std::in_place);
    first->answer = services::StoreListener::ProcessingResult::Pending;
    Start(*first);
    LocalStore::ScriptOutcome(outcome);
    LocalStore::InitiatePurchase("pack.hc.small");
    engine::Engine::Step(0.05f);
    EXPECT_EQ(first->delivered.size(), outcome == LocalStore::Outcome::Buy ? 1u : 0u);
    ASSERT_EQ(LocalStore::Unfinished().size(), 1u);
    const std::string receipt = LocalStore::Unfinished()[0].receipt;

    // The store holds a plain pointer to the listener, so it has to let go before the object is
    // destroyed.
    LocalStore::Detach(&*first);  // the game goes away
    first.reset();
    // Answers Complete by default, so it receives the same receipt and settles it; the third start
    // then finds nothing to deliver.
    Recorder second;
    Start(second);
    ASSERT_EQ(second.delivered.size(), 1u);
    EXPECT_EQ(second.delivered[0].receipt, receipt);
    EXPECT_TRUE(LocalStore::Unfinished().empty());
    Recorder third;
    Start(third);
    EXPECT_TRUE(third.delivered.empty());
  }
}

TEST_F(StoreServicesTest, ATransactionFileThatDoesNotParseIsMovedAside) {
  // Cut off syntax, a list entry that isn't an object, an id of the wrong type, and an object in
  // place of the list.
  for (const char* text : {"{", "[1]", R"([{"transactionId": 5}])", R"({"a": 1})"}) {
    std::ofstream(LocalStore::File()) << text;
    // Reading the list is what moves the file, so this has to come before the two checks on disk.
    EXPECT_TRUE(LocalStore::Unfinished().empty()) << text;
    EXPECT_TRUE(std::filesystem::exists(LocalStore::File().string() + ".corrupt")) << text;
    EXPECT_FALSE(std::filesystem::exists(LocalStore::File())) << text;
  }
}

TEST_F(StoreServicesTest, AnAdIsReadyAfterAMomentAndPlaysARealTimeCountdownThatMayBeSkipped) {
  RewardedVideos::Initialize("game", true);
  EXPECT_FALSE(RewardedVideos::IsReady("video"));
  std::vector<RewardedVideos::ShowResult> results;
  const auto record = [&results](RewardedVideos::ShowResult r) { results.push_back(r); };
  RewardedVideos::Show("video", record);  // not ready: never calls back
  // The extra 0.2 s is two frames of slack past the load time.
  RunFor(RewardedVideos::kLoadMilliseconds / 1000.f + 0.2f);
  ASSERT_TRUE(RewardedVideos::IsReady("video"));
  EXPECT_TRUE(results.empty());

  RewardedVideos::Show("video", record);
  EXPECT_TRUE(RewardedVideos::playing());
  EXPECT_FALSE(RewardedVideos::IsReady("video"));
  RunFor(5.f);
  // 5 seconds are 50 frames; the tolerance allows for being about two frames off.
  EXPECT_NEAR(RewardedVideos::remainingSeconds(), RewardedVideos::kVideoSeconds - 5.f, 0.25f);
  RewardedVideos::Skip();
  RunFor(0.3f);
  // Exactly one result: the Show made before the ad was ready added none, even after loading
  // finished.
  EXPECT_EQ(results, std::vector<RewardedVideos::ShowResult>{RewardedVideos::ShowResult::Skipped});
  EXPECT_FALSE(RewardedVideos::playing());

  // A played ad has to load again before the next Show can work.
  RunFor(RewardedVideos::kLoadMilliseconds / 1000.f + 0.2f);
  RewardedVideos::Show("video", record);
  RunFor(RewardedVideos::kVideoSeconds + 0.3f);
  EXPECT_EQ(results.back(), RewardedVideos::ShowResult::Finished);
  EXPECT_EQ(results.size(), 2u);
}

}  // namespace
