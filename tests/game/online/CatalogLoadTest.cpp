/*
 * Starts the game on a catalog with one unreadable item, times the parse errors in the log and
 * checks that the game gives up after five tries.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

// A catalog whose tech names no kind of attack: the game cannot read it.
class BrokenCatalogTest : public OnlineTest {
 protected:
  void EditContent(const std::filesystem::path& content) override {
    const auto file = content / "catalog_All_1.json";
    auto catalog = nlohmann::ordered_json::parse(backendtest::ReadBytes(file));
    // The bad value sits in JSON inside a string, so the file itself still parses.
    catalog["Catalog"].push_back({{"ItemId", "tech_broken"},
                                  {"ItemClass", "tech"},
                                  {"DisplayName", "Broken"},
                                  {"CustomData", R"({"attack_type_bonus": "sideways"})"}});
    std::ofstream(file) << catalog.dump();
  }
  void TearDown() override {
    // The sink refers to a local of the test, so it is removed even when an ASSERT ends the test
    // early.
    engine::Debug::SetSink(nullptr);
    OnlineTest::TearDown();
  }
};

TEST_F(BrokenCatalogTest, TheCatalogIsTriedFiveTimesTwoSecondsApartThenLeftUnloaded) {
  std::vector<double> tries;
  engine::Debug::SetSink([&](const engine::LogEntry& entry) {
    if (entry.message.find("Catalog: the catalog does not parse") != std::string::npos) {
      tries.push_back(engine::Time::realtimeSinceStartup);
    }
  });
  StartGame();
  ASSERT_TRUE(RunUntil([] { return PlayerProfile::loaded; }));
  EXPECT_FALSE(Catalog::loaded);
  // Five tries span about 4 x 2 = 8 s; the rest would show a sixth.
  RunFor(20.f);
  ASSERT_EQ(tries.size(), 5u);
  for (std::size_t i = 1; i < tries.size(); ++i) {
    EXPECT_GE(tries[i] - tries[i - 1], 2.0);
    EXPECT_LE(tries[i] - tries[i - 1], 2.3);
  }
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(ActiveScene(), "start") << "without a catalog the game stays on the splash";
}

}  // namespace
}  // namespace onlinetest
