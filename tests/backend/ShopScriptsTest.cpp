/*
 * Checks how soft currency is priced and what the shop scripts do to a player's wallet, energy and
 * revives. The first two tests call the price functions directly; the others log a device in, run
 * scripts through the client and compare the replies with the stored profile. Their numbers start
 * from the fixture's 123 HC and 4567 SC. Within a test each call builds on the state the previous
 * one left, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "backend/server/SoftCurrencyPrice.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::server::SoftCurrencyPrice;

// With SK and GK fixed, comparing a whole wallet also proves that a script left those two alone.
nlohmann::json Wallet(int hc, int sc) { return {{"HC", hc}, {"SC", sc}, {"SK", 2}, {"GK", 0}}; }

TEST(SoftCurrencyPriceTest, FollowsTheStoresLinesBetweenPacks) {
  // Prices lie on lines through neighbouring packs, with fractions dropped. 300 is on the line of
  // the first two: 10 - 300 * 40 / 3000 = 6. 2000 is already on the line of the last two: 50 -
  // 1600 * 50 / 5400 = 35.2, so 35. Above 3600 the last pack's rate holds: 5000 * 100 / 9000 =
  // 55.6, so 55.
  const std::vector<SoftCurrencyPrice::Pack> packs = {{10, 600}, {50, 3600}, {100, 9000}};
  const struct {
    int amount;
    int price;
  } cases[] = {{600, 10}, {3600, 50}, {9000, 100}, {300, 6}, {2000, 35}, {5000, 55}, {1, 2}, {18000, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(SoftCurrencyPrice::HcPrice(packs, c.amount), c.price);
  }
  EXPECT_EQ(SoftCurrencyPrice::HcPrice({{1, 6000}}, 60), 1);  // never below 1
  // Without packs there is no price at all, which differs from a price of 0.
  EXPECT_FALSE(SoftCurrencyPrice::HcPrice({}, 600));
}

TEST(SoftCurrencyPriceTest, PacksGrowWithTheBenefitsSkill) {
  // The hcpack item must be skipped, and the big pack comes first so that the ascending result
  // proves the packs are sorted.
  const nlohmann::json catalog = {
      {"Catalog",
       {{{"ItemId", "big"}, {"ItemClass", "scpack"}, {"Bundle", {{"BundledVirtualCurrencies", {{"SC", 40}}}}},
         {"VirtualCurrencyPrices", {{"HC", 30}}}},
        {{"ItemId", "hc"}, {"ItemClass", "hcpack"}, {"Bundle", {{"BundledVirtualCurrencies", {{"HC", 80}}}}}},
        {{"ItemId", "small"}, {"ItemClass", "scpack"}, {"Bundle", {{"BundledVirtualCurrencies", {{"SC", 10}}}}},
         {"VirtualCurrencyPrices", {{"HC", 10}}}}}}};
  nlohmann::json stats = nlohmann::json::array();
  // Seven filler entries put the Benefits values at index 7, where the lookup expects them.
  for (int skill = 0; skill < 7; ++skill) stats.push_back({{"values", {0}}});
  stats.push_back({{"values", {2, 3, 4}}});
  const nlohmann::json skills = {{"stats", stats}};
  const auto amounts = [&](const nlohmann::json& table, int level) {
    std::vector<int> out;
    for (const auto& pack : SoftCurrencyPrice::PlayerPacks(catalog, table, level)) out.push_back(pack.amount);
    return out;
  };
  EXPECT_EQ(amounts(skills, -1), (std::vector<int>{600, 2400}));  // level 0's stat minus 1, ascending
  // Level 0 reads the value 2, so the small pack gives 10 * 60 * 2 = 1200.
  EXPECT_EQ(amounts(skills, 0), (std::vector<int>{1200, 4800}));
  EXPECT_EQ(amounts(skills, 9), (std::vector<int>{2400, 9600}));  // past the table: its last level
  // A missing skill table counts as factor 1, whatever the level.
  EXPECT_EQ(amounts(nullptr, 2), (std::vector<int>{600, 2400}));
}

class ShopScriptsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    LoginDevice(client(), "device-1");
  }
  nlohmann::json Run(const std::string& name, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    return Script(client(), name, std::move(args)).functionResult.value();
  }
  nlohmann::json Profile() { return Run("getAllUserData"); }
};

TEST_F(ShopScriptsTest, ConvertSCtoHCSellsSCAtTheStorePrice) {
  // The fixture's one pack: 10 SC for 10 HC, seen as 600 SC without the Benefits skill.
  const auto bought = Run("convertSCtoHC", {{"amount", 600}});
  EXPECT_EQ(bought["success"], true);
  EXPECT_EQ(bought["virtualCurrency"], Wallet(113, 5167));
  EXPECT_TRUE(bought["blueprints"].is_object());
  // Asks for the balances again, since the reply alone would not show that the purchase was
  // stored.
  EXPECT_EQ(Currencies(client()), (std::map<std::string, int>{{"HC", 113}, {"SC", 5167}, {"SK", 2}, {"GK", 0}}));

  for (int amount : {7200, 0, -600, 2'000'000'000}) {  // 120 HC of 113; nothing; negative; absurd
    SCOPED_TRACE(amount);
    const auto refused = Run("convertSCtoHC", {{"amount", amount}});
    EXPECT_EQ(refused["success"], false);
    EXPECT_EQ(refused["virtualCurrency"], Wallet(113, 5167));
  }
  EXPECT_EQ(Profile()["SC"], 5167);
}

TEST_F(ShopScriptsTest, BuyEnergyRefillsForItsHCCost) {
  Run("enterGame");  // 20 -> 15
  now_ += 1000;
  // The refill adds 20 to the 15 left and costs 15 HC, from 123 to 108.
  const auto bought = Run("buyEnergy");
  EXPECT_EQ(bought["success"], true);
  EXPECT_EQ(bought["virtualCurrency"], Wallet(108, 4567));
  EXPECT_EQ(bought["energyData"]["energy"], 35);  // above the natural maximum
  EXPECT_EQ(bought["energyData"]["maxEnergy"], 20);
  EXPECT_EQ(Profile()["energyData"]["energy"], 35);
  EXPECT_EQ(Profile()["HC"], 108);

  Run("convertSCtoHC", {{"amount", 5400}});  // 90 HC: 18 left
  EXPECT_EQ(Run("buyEnergy")["success"], true);  // 3 left
  // 3 HC cannot pay the 15, so energy stays at 35 + 20 = 55.
  const auto refused = Run("buyEnergy");
  EXPECT_EQ(refused["success"], false);
  EXPECT_EQ(refused["virtualCurrency"]["HC"], 3);
  EXPECT_EQ(refused["energyData"]["energy"], 55);
  EXPECT_GT(refused["energyData"]["maxEnergy"], 0);
  EXPECT_EQ(Profile()["energyData"]["energy"], 55);
}

TEST_F(ShopScriptsTest, ReviveSpendsOneOfTheRunsRevivesForHC) {
  const auto refusedOutsideARun = Run("revive");
  EXPECT_EQ(refusedOutsideARun["success"], false);
  EXPECT_EQ(refusedOutsideARun["virtualCurrency"], Wallet(123, 4567));

  Run("enterGame");
  // A revive costs 30 HC, from 123 to 93.
  const auto revived = Run("revive");
  EXPECT_EQ(revived["success"], true);
  EXPECT_EQ(revived["virtualCurrency"], Wallet(93, 4567));
  EXPECT_EQ(Profile()["security"]["revives"], 0);

  const auto second = Run("revive");  // the run had one
  EXPECT_EQ(second["success"], false);
  EXPECT_EQ(Profile()["HC"], 93);
}

TEST_F(ShopScriptsTest, ReviveNeedsItsPrice) {
  Run("convertSCtoHC", {{"amount", 3960}});  // 66 HC: 57 left
  Run("enterGame");
  EXPECT_EQ(Run("revive")["success"], true);  // 27 left, and the run's revive used
  Run("enterGame");                           // a new run, a new revive
  // 27 HC is short of the 30, and a refusal must not use up the revive: the count below is still
  // 1.
  const auto poor = Run("revive");
  EXPECT_EQ(poor["success"], false);
  EXPECT_EQ(poor["virtualCurrency"]["HC"], 27);
  EXPECT_EQ(Profile()["security"]["revives"], 1);
}

}  // namespace
}  // namespace backendtest
