/*
 * Covers two ways of getting content by path: data assets read from JSON files, and templates
 * whose registered builder function makes a new object tree on each Instantiate. Both go through
 * static Resources state, namely the root folder, the asset cache and the template table. The
 * first fixture therefore points the root at a private folder and puts it back, and the second
 * registers its builder anew for each test. Failures are expected as a null result plus an Error
 * line, which a LogCapture opened before the call picks up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The initial values matter: they are what a loaded asset must still hold for keys its file leaves
// out.
struct EnemyData : ScriptableObject {
  int hp = 10;
  float speed = 1.5f;
  std::string title = "none";
  std::vector<int> drops;
  void FromJson(const nlohmann::json& json) override {
    Read(json, "hp", hp);
    Read(json, "speed", speed);
    Read(json, "title", title);
    Read(json, "drops", drops);
  }
};

// Reads nothing, so loading it over an EnemyData path can fail only because of the type, not the
// content.
struct OtherData : ScriptableObject {
  void FromJson(const nlohmann::json&) override {}
};

std::vector<std::string> NamesOf(const std::vector<EnemyData*>& assets) {
  std::vector<std::string> names;
  for (auto* a : assets) names.push_back(a->name());
  return names;
}

// A resources folder of its own for each test.
class ResourcesTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    root_ = fs::path(::testing::TempDir()) /
            ("core-resources-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Enemies");
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    // An empty path selects the default root again, so later tests don't look in the folder
    // deleted next.
    Resources::SetRoot({});
    fs::remove_all(root_);
    CoreTest::TearDown();
  }
  // An ofstream doesn't create folders, so the parents are made first. The temporary stream closes
  // at the end of its statement, so the text is on disk before a following Load.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  fs::path root_;
};

TEST_F(ResourcesTest, LoadReadsPresentKeysAndKeepsDefaults) {
  Write("GameData.json", R"({"hp": 42, "drops": [1, 2], "unknown": true})");
  EnemyData* data = Resources::Load<EnemyData>("GameData");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->name(), "GameData");
  EXPECT_EQ(data->hp, 42);
  EXPECT_EQ(data->drops, (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(data->speed, 1.5f);
  EXPECT_EQ(data->title, "none");
}

TEST_F(ResourcesTest, LoadsAreCachedPerPath) {
  Write("Enemies/walker.json", R"({"hp": 3})");
  EnemyData* first = Resources::Load<EnemyData>("Enemies/walker");
  // Changes only the object in memory. Getting 99's owner back shows the cache at work, and
  // reading 3 after Reset shows that the file was read again.
  first->hp = 99;
  EXPECT_EQ(Resources::Load<EnemyData>("Enemies/walker"), first);
  EXPECT_EQ(first->name(), "walker");
  // After Reset the test asks this handle whether the asset lives and leaves the raw pointer
  // alone.
  Ref<EnemyData> handle(first);
  engine::Engine::Reset();
  EXPECT_FALSE(handle) << "Reset forgets loaded assets";
  EXPECT_EQ(Resources::Load<EnemyData>("Enemies/walker")->hp, 3);
}

TEST_F(ResourcesTest, LoadAllIsSortedByFileNameAndSkipsBadFiles) {
  // Written in the order b, a, so the expected a, b can't come from creation order. The truncated
  // c.json is logged and skipped, notes.txt has the wrong extension, and Sub/deep.json shows that
  // subfolders aren't searched.
  Write("Enemies/b.json", R"({"hp": 2})");
  Write("Enemies/a.json", R"({"hp": 1})");
  Write("Enemies/c.json", R"({"hp": )");
  Write("Enemies/notes.txt", "not an asset");
  Write("Enemies/Sub/deep.json", R"({"hp": 4})");
  LogCapture log;
  std::vector<EnemyData*> all = Resources::LoadAll<EnemyData>("Enemies");
  EXPECT_EQ(NamesOf(all), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log.Contains("c.json", LogLevel::Error));
  EXPECT_EQ(all[0], Resources::Load<EnemyData>("Enemies/a")) << "shares the cache";
  EXPECT_TRUE(Resources::LoadAll<EnemyData>("Missing").empty());
}

TEST_F(ResourcesTest, BadAssetsGiveNullAndANamedError) {
  Write("Corrupt.json", R"({"hp": 1,,})");
  Write("WrongType.json", R"({"hp": "many"})");
  Write("List.json", R"([1, 2, 3])");
  struct Case {
    const char* path;
    const char* error;
  };
  // The first four get as far as looking for or reading a file. The others are refused for the
  // path itself: joining an absolute path to the root with fs::path would replace the root, and
  // ".." would climb out of it.
  const Case cases[] = {
      {"Nowhere", "no asset 'Nowhere'"},
      {"Corrupt", "Corrupt.json' is not valid JSON"},
      {"WrongType", "WrongType.json' has a bad value"},
      {"List", "List.json' does not hold a JSON object"},
      {"../Escape", "invalid resource path"},
      {"/etc/passwd", "invalid resource path"},
      {"Enemies/./a", "invalid resource path"},
      {"", "invalid resource path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case, because several cases share one message and an earlier one must
    // not satisfy a later check.
    LogCapture log;
    EXPECT_EQ(Resources::Load<EnemyData>(c.path), nullptr);
    EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
  }
}

TEST_F(ResourcesTest, APathLoadedAsOneTypeIsNotAnother) {
  Write("Shared.json", "{}");
  // This first load settles the type the cache holds for the path; the second must give null, not
  // a pointer cast to the wrong type.
  ASSERT_NE(Resources::Load<EnemyData>("Shared"), nullptr);
  LogCapture log;
  EXPECT_EQ(Resources::Load<OtherData>("Shared"), nullptr);
  EXPECT_TRUE(log.Contains("another type", LogLevel::Error));
}

TEST_F(ResourcesTest, TheContentVariableMovesTheDefaultRoot) {
  ::setenv("VANTORRA_CONTENT", root_.c_str(), 1);
  // The variable is looked up when the root is set to empty, so each change to the environment is
  // followed by another SetRoot.
  Resources::SetRoot({});
  EXPECT_EQ(Resources::root(), root_ / "resources");
  ::unsetenv("VANTORRA_CONTENT");
  Resources::SetRoot({});
  EXPECT_EQ(Resources::root(), fs::path(VANTORRA_CONTENT_DIR) / "resources");
}

class TemplateTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    Resources::RegisterTemplate("Props/Crate", [this] {
      ++builds;
      GameObject* root = GameObject::Create("Crate");
      root->transform().set_localPosition({1.f, 2.f, 3.f});
      GameObject::Create("Lid", &root->transform());
      return root;
    });
  }
  // Counts builder runs. It stands at 2 after one LoadTemplate and two Instantiate calls, so
  // loading a template builds nothing.
  int builds = 0;
};

TEST_F(TemplateTest, EachInstantiateBuildsAFreshTree) {
  Template* crate = Resources::LoadTemplate("Props/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "Crate");
  GameObject* a = Instantiate(crate);
  GameObject* b = Instantiate(crate);
  EXPECT_EQ(builds, 2);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Crate(Clone)");
  EXPECT_NE(a->transform().Find("Lid"), b->transform().Find("Lid"));
  EXPECT_EQ(&a->scene(), &SceneManager::GetActiveScene());
}

TEST_F(TemplateTest, InstantiatePlacesTheRoot) {
  Template* crate = Resources::LoadTemplate("Props/Crate");
  GameObject* holder = GameObject::Create("Holder");
  // Offsets the parent so that world and local positions differ: a child at world (0, 5, 0) has
  // local (-10, 5, 0).
  holder->transform().set_position({10.f, 0.f, 0.f});

  GameObject* placed = Instantiate(crate, Vector3{0.f, 5.f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f), &holder->transform());
  EXPECT_EQ(placed->transform().parent(), &holder->transform());
  EXPECT_TRUE(placed->transform().position() == (Vector3{0.f, 5.f, 0.f})) << "position is in world space";
  // A turn of 90 degrees about y takes forward from +z to +x.
  EXPECT_TRUE(placed->transform().forward() == Vector3::right());

  // With only a parent given, the builder's (1, 2, 3) is kept as the local position, which puts
  // the object at world (11, 2, 3). Passing true keeps it as the world position instead.
  GameObject* local = Instantiate(crate, &holder->transform());
  EXPECT_TRUE(local->transform().localPosition() == (Vector3{1.f, 2.f, 3.f}));
  GameObject* world = Instantiate(crate, &holder->transform(), true);
  EXPECT_TRUE(world->transform().position() == (Vector3{1.f, 2.f, 3.f}));
}

TEST_F(TemplateTest, ReRegisteringKeepsTheHandle) {
  Template* crate = Resources::LoadTemplate("Props/Crate");
  // The old pointer must reach the new builder, so code that holds a Template needn't load it
  // again.
  Resources::RegisterTemplate("Props/Crate", [] { return GameObject::Create("Barrel"); });
  EXPECT_EQ(Resources::LoadTemplate("Props/Crate"), crate);
  EXPECT_EQ(Instantiate(crate)->name(), "Barrel(Clone)");
  engine::Engine::Reset();
  EXPECT_EQ(Resources::LoadTemplate("Props/Crate"), crate) << "templates survive Reset";
}

TEST_F(TemplateTest, AThrowingBuilderLeavesNothingBehind) {
  Resources::RegisterTemplate("Broken/HalfBuilt", []() -> GameObject* {
    GameObject* shell = coretest::Make("Shell");
    coretest::Make("Inner", shell);
    // A second root lies outside Shell's tree, so cleaning up after the throw takes more than
    // destroying one root and its children.
    coretest::Make("Second root");
    throw std::runtime_error("half built");
  });
  GameObject* bystander = coretest::Make("Bystander");
  coretest::RecorderOf(bystander).logFrames = false;
  // Drops the lines logged so far, leaving only what the failed build and the two steps add.
  coretest::TakeLog();
  LogCapture log;
  EXPECT_EQ(Instantiate(Resources::LoadTemplate("Broken/HalfBuilt")), nullptr);
  Step(2);
  EXPECT_EQ(coretest::TakeLog(), std::vector<std::string>{"Bystander.Start"}) << "nothing it made woke or updated";
  EXPECT_EQ(FindObjectsOfType<coretest::Recorder>(true).size(), 1u);
  // Bystander alone; the builder's three objects would make it four.
  EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), 1u);
  EXPECT_TRUE(log.Contains("half built", LogLevel::Error));
}

TEST_F(TemplateTest, FailuresAreLoggedAndGiveNull) {
  Resources::RegisterTemplate("Broken/Null", [] { return nullptr; });
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void.
  Resources::RegisterTemplate("Broken/Throws", []() -> GameObject* { throw std::runtime_error("no mesh"); });
  struct Case {
    const char* name;
    // Deferred so that LoadTemplate also runs inside the case's own LogCapture; the unknown name
    // is reported there.
    std::function<GameObject*()> instantiate;
    const char* error;
  };
  const Case cases[] = {
      {"unknown", [] { return Instantiate(Resources::LoadTemplate("Props/Nothing")); }, "no template 'Props/Nothing'"},
      {"null builder result", [] { return Instantiate(Resources::LoadTemplate("Broken/Null")); }, "made no object"},
      {"throwing builder", [] { return Instantiate(Resources::LoadTemplate("Broken/Throws")); }, "no mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(c.instantiate(), nullptr);
    EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
  }
}

}  // namespace
