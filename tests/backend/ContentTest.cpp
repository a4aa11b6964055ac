/*
 * Starts backend servers on damaged copies of the fixture content, on the fixture content itself
 * and on the game's own content, and checks what comes of it. Damaged content must make Start()
 * return false and leave a telling error in the log; intact content must reach a client through
 * the catalog and title data calls. Failure cases build local servers, while the serving tests
 * fill server_ and then client_ themselves, because SetUp here starts nothing. A login has to come
 * before the content calls succeed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Debug.h"
#include "backend/server/JsonFile.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

// Replaces the whole file, or creates it when it is absent. An ofstream makes no folders, so the
// folder must exist already; the "built" case below creates its own first for that reason.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

class ContentTest : public BackendTest {
 protected:
  // Leaves out BackendTest::SetUp on purpose: each test picks its options before a server is
  // constructed from them.
  void SetUp() override { engine::Engine::Reset(); }
};

TEST_F(ContentTest, BrokenContentStopsTheServerFromStartingWithAClearError) {
  // Each row damages one thing in an otherwise working copy and gives a fragment of the error it
  // must cause. The fragment names the file, key or field, so a start that fails for some other
  // reason does not pass.
  const struct {
    const char* what;
    // The rows are generic lambdas, each of its own type; std::function gives them one type that
    // fits in the array.
    std::function<void(const std::filesystem::path&)> breakIt;
    const char* logged;
  } cases[] = {
      {"starting profile not JSON", [](auto& dir) { Write(dir / "new_player.json", "{\"HC\": "); },
       "new_player.json is not valid JSON"},
      {"starting profile missing fields", [](auto& dir) { Write(dir / "new_player.json", R"({"name": "", "SC": 1})"); },
       "needs \"country\""},
      {"negative starting HC",
       [](auto& dir) {
         // Changes one field of the real profile instead of writing a new one, so the other
         // required fields stay valid and the error has to be about HC.
         auto profile = nlohmann::json::parse(ReadBytes(dir / "new_player.json"));
         profile["HC"] = -5;
         Write(dir / "new_player.json", profile.dump());
       },
       "needs \"HC\""},
      {"no energy table", [](auto& dir) { std::filesystem::remove(dir / "titledata" / "energyData_1.json"); },
       "the title data has no energyData_1"},
      {"energy table without a maximum",
       [](auto& dir) { Write(dir / "titledata" / "energyData_1.json", R"({"rechageDuration": 1000})"); },
       "positive maxEnergy"},
      {"no run limits", [](auto& dir) { std::filesystem::remove(dir / "titledata" / "runLimits_1.json"); },
       "runLimits_1 with a non-negative minStageTime"},
      {"a negative stage time",
       [](auto& dir) { Write(dir / "titledata" / "runLimits_1.json", R"({"minStageTime": -1})"); },
       "runLimits_1 with a non-negative minStageTime"},
      {"title data not JSON", [](auto& dir) { Write(dir / "titledata" / "xpPerChapter_1.json", "[1,"); },
       "xpPerChapter_1.json is not valid JSON"},
      {"catalog item without an id",
       [](auto& dir) { Write(dir / "catalog_All_1.json", R"({"CatalogVersion": "All_1", "Catalog": [{"ItemClass": "x"}]})"); },
       "item 0 needs an ItemId"},
      {"catalog of another version",
       [](auto& dir) { Write(dir / "catalog_All_1.json", R"({"CatalogVersion": "All_2", "Catalog": []})"); },
       "\"CatalogVersion\": \"All_1\""},
      {"catalog amount not a number",
       [](auto& dir) {
         // The price is the text "1", not the number 1. The version, ItemId and ItemClass are all
         // in order, so only the amount can be refused.
         Write(dir / "catalog_All_1.json",
               R"({"CatalogVersion": "All_1", "Catalog": [{"ItemId": "a", "ItemClass": "hcpack", "VirtualCurrencyPrices": {"RM": "1"}}]})");
       },
       "integer amounts"},
      {"no content folder", [](auto& dir) { std::filesystem::remove_all(dir); }, "cannot read the folder"},
      {"a built key also in the content",
       [](auto& dir) {
         // The copied titledata folder already holds xpPerChapter_1, so this second file gives the
         // key two sources. Neither may silently win.
         std::filesystem::create_directories(dir / "built");
         Write(dir / "built" / "xpPerChapter_1.json", R"({"xp": [1]})");
       },
       "xpPerChapter_1 is in more than one folder"},
      {"no built title data", [](auto& dir) { std::filesystem::remove_all(dir / "built"); }, "cannot read the folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for every row, so damage from one case can't leak into the next.
    TempDir content;
    // Recursive, because the title data sits in a subfolder that a plain copy would leave out.
    std::filesystem::copy(kContent, content.path(), std::filesystem::copy_options::recursive);
    // An empty folder is enough for the built title data, but a missing one is an error in its own
    // right, as the last row shows. It is made before breakIt runs so that row can remove it.
    std::filesystem::create_directories(content.path() / "built");
    c.breakIt(content.path());
    auto options = Options();
    options.contentDir = content.path();
    options.builtTitleDataDir = content.path() / "built";
    backend::server::BackendServer server(options);
    // Must exist before Start(), which is where the expected error is logged.
    engine::LogCapture log;
    EXPECT_FALSE(server.Start());
    EXPECT_FALSE(server.running());
    // On a mismatch the last logged message is printed. The empty check is needed because back()
    // on an empty list is undefined.
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << (log.entries().empty() ? "" : log.entries().back().message);
  }
}

TEST_F(ContentTest, APortInUseOrNoDataFolderIsAFailureNotACrash) {
  server_ = MakeServer();
  ASSERT_TRUE(server_->Start());
  auto options = Options();
  // The first server is still running and holds this port.
  options.port = server_->port();
  // A separate data folder leaves the port as the only thing the two servers compete for.
  TempDir otherData;
  options.dataDir = otherData.path();
  backend::server::BackendServer second(options);
  engine::LogCapture log;
  EXPECT_FALSE(second.Start());
  EXPECT_TRUE(log.Contains("cannot listen", engine::LogLevel::Error));

  // Fresh options, so the occupied port is not carried over and the empty data folder is what gets
  // refused.
  auto noData = Options();
  noData.dataDir.clear();
  backend::server::BackendServer third(noData);
  EXPECT_FALSE(third.Start());
  EXPECT_TRUE(log.Contains("no data folder", engine::LogLevel::Error));
}

TEST_F(ContentTest, TheGamesOwnContentServes) {
  auto options = Options();
  // Adjacent string literals are joined at compile time, so the macro has to expand to a quoted
  // literal.
  options.contentDir = VANTORRA_CONTENT_DIR "/backend";
  options.builtTitleDataDir = VANTORRA_BUILT_TITLEDATA_DIR;
  server_ = std::make_unique<backend::server::BackendServer>(options);
  ASSERT_TRUE(server_->Start());
  client_ = MakeClient();
  const auto login = LoginDevice(client(), "device-1");
  const auto& titleData = login.infoResultPayload.titleData;
  EXPECT_TRUE(std::any_of(titleData.begin(), titleData.end(), [](const auto& e) { return e.first == "energyData_1"; }));
  // The stage images the build encoded, one text per PNG of content/stages.
  const auto stages = std::find_if(titleData.begin(), titleData.end(), [](const auto& e) { return e.first == "stages_1"; });
  // ASSERT rather than EXPECT: the iterator is dereferenced right after.
  ASSERT_NE(stages, titleData.end());
  // With false as the last argument a parse error yields a discarded value instead of an
  // exception, and the is_object() check then fails the test.
  const auto images = nlohmann::json::parse(stages->second, nullptr, false);
  ASSERT_TRUE(images.is_object());
  std::size_t pngs = 0;
  for (const auto& file : std::filesystem::directory_iterator(VANTORRA_CONTENT_DIR "/stages")) {
    if (file.path().extension() != ".png") continue;
    ++pngs;
    EXPECT_TRUE(images.contains(file.path().stem().string())) << file.path();
  }
  // Each PNG was found by its stem above, so equal counts also rule out entries that have no PNG.
  EXPECT_EQ(images.size(), pngs);
  const auto catalog = Await(client(), client().GetCatalogItems({"All_1"}));
  // The && lets at("HC") run only for hcpack items. A pack without HC makes it throw, which fails
  // the test too.
  EXPECT_TRUE(std::any_of(catalog.catalog.begin(), catalog.catalog.end(),
                          [](const auto& item) { return item.itemClass == "hcpack" && item.bundledVirtualCurrencies.at("HC") > 0; }));
  const auto profile = Script(client(), "getAllUserData").functionResult.value();
  EXPECT_GT(profile["energyData"]["maxEnergy"].get<int>(), 0);
}

TEST_F(ContentTest, TheCatalogAndTitleDataCallsServeTheContent) {
  server_ = MakeServer();
  ASSERT_TRUE(server_->Start());
  client_ = MakeClient();
  // The same call that succeeds below is refused here because nobody has logged in yet.
  EXPECT_EQ(AwaitError(client(), client().GetCatalogItems({"All_1"})).code, 1074);
  LoginDevice(client(), "device-1");

  const auto catalog = Await(client(), client().GetCatalogItems({"All_1"}));
  EXPECT_EQ(catalog.catalogVersion, "All_1");
  // Guards the fixed indexes 0 to 3 used below.
  ASSERT_EQ(catalog.catalog.size(), 4u);
  EXPECT_EQ(catalog.catalog[0].itemId, "sc_small");
  // Whole maps are compared, so an extra currency fails as surely as a wrong amount.
  EXPECT_EQ(catalog.catalog[0].bundledVirtualCurrencies, (std::map<std::string, int>{{"SC", 10}}));
  EXPECT_EQ(catalog.catalog[0].virtualCurrencyPrices, (std::map<std::string, int>{{"HC", 10}}));
  EXPECT_EQ(catalog.catalog[1].virtualCurrencyPrices, (std::map<std::string, int>{{"RM", 99}}));
  EXPECT_EQ(catalog.catalog[3].itemClass, "weapon");
  // customData arrives as JSON text inside the item and needs a parse of its own.
  EXPECT_EQ(nlohmann::json::parse(catalog.catalog[3].customData)["stat_base"], nlohmann::json::array({30}));
  EXPECT_TRUE(catalog.catalog[3].bundledVirtualCurrencies.empty());
  // An unknown version is an error, not an empty catalog.
  EXPECT_EQ(AwaitError(client(), client().GetCatalogItems({"All_9"})).code,
            static_cast<int>(backend::ErrorCode::InvalidRequest));

  // Asked for out of order and with an unknown key: the answer comes sorted by key, and "missing"
  // is left out without an error.
  const auto some = Await(client(), client().GetTitleData({{"xpPerChapter_1", "forceUpdate", "missing"}}));
  const std::vector<std::pair<std::string, std::string>> expected = {{"forceUpdate", R"({"android":1,"ios":1})"},
                                                                     {"xpPerChapter_1", R"({"xp":[120,240,480]})"}};
  EXPECT_EQ(some.data, expected);
  std::string error;
  const auto files = backend::server::JsonFile::List(kContent / "titledata", error);
  // An empty key list means everything. Counting the folder's files keeps this right when fixture
  // files are added.
  EXPECT_EQ(Await(client(), client().GetTitleData({})).data.size(), files.size());
}

}  // namespace
}  // namespace backendtest
