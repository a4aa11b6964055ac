/*
 * Steps the engine frame by frame and compares the shared log with exact expected lists, to pin
 * down when scenes are built, destroyed, activated and searched. The fixture registers three
 * scenes whose builders make recorder objects, and adds a listener that logs loads, so builder,
 * recorder callbacks and listener appear in one sequence. A load or unload request does its work
 * in a later Step, so tests request, step and then look. TakeLog just before the step of interest
 * drops earlier lines, and DisableFrameLogs keeps per-frame lines out of the comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace {

using namespace engine;
using coretest::Log;
using coretest::Make;
using coretest::Recorder;
using coretest::TakeLog;
using Lines = std::vector<std::string>;

// Keeps the order of the input, so a test can check search order and not just which objects were
// found.
std::vector<std::string> Names(const std::vector<Recorder*>& recorders) {
  std::vector<std::string> names;
  for (Recorder* r : recorders) names.push_back(r->gameObject().name());
  return names;
}

// Scenes 0 "start", 1 "menu" (objects M1 and M2, M2 wired by the builder), 2 "game" (G).
class SceneTest : public coretest::CoreTest {
 protected:
  // Only registers scenes and loads none of them, so each test begins in an active scene whose
  // name is empty.
  void SetUp() override {
    CoreTest::SetUp();
    SceneManager::RegisterScene(0, "start", [](Scene&) { Make("S"); });
    SceneManager::RegisterScene(1, "menu", [](Scene& scene) {
      Log().push_back("build " + scene.name());
      Make("M1");
      GameObject* m2 = GameObject::Create("M2");
      // The label is set after AddComponent, yet the expected log says "Wired.Awake". That works
      // only because a load holds Awake back until the builder has finished wiring. The object
      // itself is still found as "M2".
      m2->AddComponent<Recorder>()->label = "Wired";
      Make("Child", m2);
    });
    SceneManager::RegisterScene(2, "game", [](Scene&) { Make("G"); });
    loadedListener_ = SceneManager::sceneLoaded().Add(
        [](Scene& scene, LoadSceneMode) { Log().push_back("loaded " + scene.name()); });
  }
  void TearDown() override {
    SceneManager::sceneLoaded().Remove(loadedListener_);
    CoreTest::TearDown();
  }

  // Reaches only recorders that exist at the time of the call, inactive ones included. Objects
  // built by a later load need another call once that load has run.
  static void DisableFrameLogs() {
    for (Recorder* r : FindObjectsOfType<Recorder>(true)) r->logFrames = false;
  }

  // What Add returned in SetUp; TearDown needs it to remove the same listener.
  int loadedListener_ = 0;
};

// The load runs at the end of the stepped frame. Loose and Keeper therefore still get their Start,
// then Loose is disabled and destroyed, then the builder runs, and the listener comes after the
// last OnEnable. Keeper logs nothing but its Start because it has left the scene being replaced.
TEST_F(SceneTest, SingleLoadReplacesScenesAndKeepsPersistentObjects) {
  Make("Loose");
  GameObject* keeper = Make("Keeper");
  DontDestroyOnLoad(keeper);
  DisableFrameLogs();
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "") << "the load waits for the end of the frame";
  TakeLog();
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"Loose.Start", "Keeper.Start", "Loose.OnDisable", "Loose.OnDestroy", "build menu",
                              "M1.Awake", "M1.OnEnable", "Wired.Awake", "Wired.OnEnable", "Child.Awake",
                              "Child.OnEnable", "loaded menu"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  // The persistent scene holds Keeper at this point but is not counted, so the result is 1 and not
  // 2.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_FALSE(keeper->destroyed());
  EXPECT_EQ(&keeper->scene(), &SceneManager::persistentScene());
  EXPECT_EQ(SceneManager::persistentScene().name(), "DontDestroyOnLoad");
}

TEST_F(SceneTest, StartOfLoadedObjectsComesAfterEveryAwakeOfTheLoad) {
  SceneManager::LoadScene("menu");
  // This step ends with the load, so the new objects have had Awake and OnEnable but no Start yet.
  // Their Start falls in the next step, in the order the builder made them.
  Step();
  DisableFrameLogs();
  TakeLog();
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"M1.Start", "Wired.Start", "Child.Start"}));
}

TEST_F(SceneTest, AdditiveAsyncLoadWaitsForActivation) {
  // Kept as a reference so that the check after the load compares identity, since the name of this
  // scene is empty.
  Scene& first = SceneManager::GetActiveScene();
  auto op = SceneManager::LoadSceneAsync("game", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  op->set_allowSceneActivation(false);
  int completions = 0;
  op->OnCompleted([&](AsyncOperation&) { ++completions; });
  Step(3);
  // With activation held back, progress stops at 0.9 however many frames pass, and the scene can't
  // be found by name yet. Only activation takes it to 1 and runs the completion callback.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("game"), nullptr);
  op->set_allowSceneActivation(true);
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(completions, 1);
  Scene* game = SceneManager::GetSceneByName("game");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->isLoaded());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(&SceneManager::GetActiveScene(), &first) << "additive keeps the active scene";
  ASSERT_EQ(game->rootCount(), 1);
  EXPECT_EQ(game->GetRootGameObjects()[0]->name(), "G");
}

TEST_F(SceneTest, ABlockedLoadHoldsBackLaterRequests) {
  // The numbers are build indices: 2 is "game" and 1 is "menu". Requests are handled in the order
  // they were made, so the single load has to wait behind the additive one.
  auto blocked = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
  blocked->set_allowSceneActivation(false);
  SceneManager::LoadScene(1);
  Step();
  EXPECT_EQ(SceneManager::GetSceneByName("menu"), nullptr);
  blocked->set_allowSceneActivation(true);
  // One step works through both requests. "game" is loaded additively first, then the single load
  // of "menu" replaces it along with the starting scene.
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  EXPECT_EQ(SceneManager::GetSceneByName("game"), nullptr) << "the single load that followed replaced it";
}

TEST_F(SceneTest, UnloadDestroysOnlyThatScene) {
  SceneManager::LoadScene("menu");
  Step();
  SceneManager::LoadSceneAsync("game", LoadSceneMode::Additive);
  Step();
  Scene* game = SceneManager::GetSceneByName("game");
  ASSERT_NE(game, nullptr);
  // Makes the scene that is about to go the active one, so the test also covers the active scene
  // falling back to "menu".
  ASSERT_TRUE(SceneManager::SetActiveScene(*game));
  DisableFrameLogs();
  TakeLog();
  auto op = SceneManager::UnloadSceneAsync("game");
  ASSERT_NE(op, nullptr);
  Step();
  // G was built at the end of the previous step, so its first Start comes in this frame, ahead of
  // the unload at the end. No line from "menu" objects appears.
  EXPECT_EQ(TakeLog(), (Lines{"G.Start", "G.OnDisable", "G.OnDestroy"}));
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(game->isLoaded()) << "the Scene object outlives the unload";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
}

// Six calls fail and each logs one error: an unknown name, the unregistered indices 7 and 9,
// unloading the last scene, unloading a scene that isn't loaded, and activating the persistent
// scene. The step afterwards shows that none of them left a request behind.
TEST_F(SceneTest, BadRequestsAreLoggedAndChangeNothing) {
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
  SceneManager::LoadScene(9);
  EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr) << "the last scene";
  EXPECT_EQ(SceneManager::UnloadSceneAsync("menu"), nullptr) << "not loaded";
  EXPECT_FALSE(SceneManager::SetActiveScene(SceneManager::persistentScene()));
  Step();
  EXPECT_EQ(log.Count(LogLevel::Error), 6);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
}

TEST_F(SceneTest, NewObjectsGoIntoTheActiveScene) {
  SceneManager::LoadSceneAsync("game", LoadSceneMode::Additive);
  Step();
  Scene* game = SceneManager::GetSceneByName("game");
  GameObject* before = GameObject::Create("before");
  // The additive load left the unnamed scene active, so "before" was created there. Only objects
  // created after this call go to "game", and a parent overrides that: "child" follows "before".
  SceneManager::SetActiveScene(*game);
  GameObject* after = GameObject::Create("after");
  GameObject* child = GameObject::Create("child", &before->transform());
  EXPECT_EQ(before->scene().name(), "");
  EXPECT_EQ(after->scene().name(), "game");
  EXPECT_EQ(child->scene().name(), "") << "children belong to their root's scene";
}

TEST_F(SceneTest, DontDestroyOnLoadMovesTheWholeRoot) {
  GameObject* root = Make("Root");
  GameObject* child = Make("Kid", root);
  // Passes a component on the child, not the root. The call climbs to the root and moves the whole
  // tree, which keeps the parent link intact.
  DontDestroyOnLoad(child->GetComponent<Recorder>());
  EXPECT_EQ(&root->scene(), &SceneManager::persistentScene());
  EXPECT_EQ(&child->scene(), &SceneManager::persistentScene());
  EXPECT_EQ(child->transform().parent(), &root->transform());
  // A single load destroys what is left in ordinary scenes, so surviving it shows that the move
  // had a real effect.
  SceneManager::LoadScene(0);
  Step();
  EXPECT_FALSE(child->destroyed());
}

TEST_F(SceneTest, FindObjectOfTypeSearchesEveryScenePersistentOneLast) {
  // Made first but expected last in the results, which shows that scene order decides and not
  // creation order.
  DontDestroyOnLoad(Make("Persistent"));
  SceneManager::LoadScene("start");
  Step();
  SceneManager::LoadSceneAsync("game", LoadSceneMode::Additive);
  Step();
  // Sits under S and is inactive, so the plain search skips it. With true it is listed right after
  // its parent S and before G, so the search finishes one scene before it enters the next.
  GameObject* hidden = Make("Hidden", SceneManager::GetSceneByName("start")->GetRootGameObjects()[0]);
  hidden->SetActive(false);
  EXPECT_EQ(Names(FindObjectsOfType<Recorder>()), (std::vector<std::string>{"S", "G", "Persistent"}));
  EXPECT_EQ(Names(FindObjectsOfType<Recorder>(true)), (std::vector<std::string>{"S", "Hidden", "G", "Persistent"}));
  EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject().name(), "S");
  // Takes Hidden along with S, which leaves G as the first match.
  DestroyImmediate(SceneManager::GetSceneByName("start")->GetRootGameObjects()[0]);
  EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject().name(), "G");
}

TEST_F(SceneTest, FindByNameTakesTheFirstActiveObjectOverEveryScenePersistentOneLast) {
  DontDestroyOnLoad(Make("Target"));
  SceneManager::LoadScene("start");
  Step();
  SceneManager::LoadSceneAsync("game", LoadSceneMode::Additive);
  Step();
  GameObject* s = SceneManager::GetSceneByName("start")->GetRootGameObjects()[0];
  GameObject* g = SceneManager::GetSceneByName("game")->GetRootGameObjects()[0];
  GameObject* hidden = Make("Target", s);
  hidden->SetActive(false);
  // Sits one level below Folder, so finding it shows that the search goes below the roots.
  GameObject* nested = Make("Target", Make("Folder", g));
  EXPECT_EQ(GameObject::Find("Target"), nested);  // the inactive one in "start" is skipped
  EXPECT_EQ(GameObject::Find("Folder/Target"), nullptr);  // names, not paths
  EXPECT_EQ(GameObject::Find("S"), s);
  EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
  // Once active, the object in "start" wins over the nested one, because "start" was loaded before
  // "game".
  hidden->SetActive(true);
  EXPECT_EQ(GameObject::Find("Target"), hidden);
  DestroyImmediate(hidden);
  // Destroys Folder and the nested target too, so the persistent object is the last "Target" left.
  DestroyImmediate(g);
  EXPECT_EQ(GameObject::Find("Target")->scene().name(), "DontDestroyOnLoad");
}

TEST_F(SceneTest, ABuilderThatThrowsIsLoggedAndKeepsWhatItMade) {
  LogCapture log;
  // Throws after making one object, to show that a failed build is not rolled back: the scene
  // still becomes active and Made stays in it.
  SceneManager::RegisterScene(3, "broken", [](Scene&) {
    Make("Made");
    throw std::runtime_error("missing piece");
  });
  SceneManager::LoadScene("broken");
  Step();
  EXPECT_TRUE(log.Contains("missing piece", LogLevel::Error));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "broken");
  Recorder* made = FindObjectOfType<Recorder>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Made");
}

// Matches the object's name, not the recorder's label, so M2 is found as "M2" although it logs as
// "Wired". Inactive objects count too; the first match is returned, or null if there is none.
Recorder* Named(const std::string& name) {
  for (Recorder* r : FindObjectsOfType<Recorder>(true))
    if (r->gameObject().name() == name) return r;
  return nullptr;
}

// Only the lines the test's listeners write (the recorders' lines name a callback after a dot).
Lines ListenerLines(const Lines& log) {
  Lines lines;
  for (const std::string& line : log)
    if (line.find('.') == std::string::npos) lines.push_back(line);
  return lines;
}

TEST_F(SceneTest, ThrowingListenersAndCompletionCallbacksAreLoggedAndTheRestRun) {
  auto& loaded = SceneManager::sceneLoaded();
  auto& unloaded = SceneManager::sceneUnloaded();
  // In each event the throwing listener is added before the one that logs, so the logged line
  // proves that an exception doesn't stop the listeners behind it. The completion callbacks below
  // follow the same pattern.
  const int listeners[] = {
      unloaded.Add([](Scene&) { throw std::runtime_error("unload listener broke"); }),
      unloaded.Add([](Scene& scene) { Log().push_back("unloaded '" + scene.name() + "'"); }),
      loaded.Add([](Scene&, LoadSceneMode) { throw std::runtime_error("load listener broke"); }),
      loaded.Add([](Scene& scene, LoadSceneMode) { Log().push_back("then loaded " + scene.name()); }),
  };
  auto op = SceneManager::LoadSceneAsync("menu", LoadSceneMode::Single);
  op->OnCompleted([](AsyncOperation&) { throw std::runtime_error("completion broke"); });
  op->OnCompleted([](AsyncOperation&) { Log().push_back("completed"); });
  LogCapture log;
  TakeLog();
  EXPECT_NO_THROW(Step());
  // "unloaded ''" is the unnamed starting scene, which goes before "menu" is built. "loaded menu"
  // comes from the fixture's listener, added before the ones in this test.
  EXPECT_EQ(ListenerLines(TakeLog()),
            (Lines{"unloaded ''", "build menu", "loaded menu", "then loaded menu", "completed"}));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  EXPECT_NE(Named("M1"), nullptr);
  // The operation is already done, so the callback runs inside this call, with no step needed. Its
  // exception is logged there and doesn't reach the caller.
  EXPECT_NO_THROW(op->OnCompleted([](AsyncOperation&) { throw std::runtime_error("late completion broke"); }));
  for (const char* text : {"unload listener broke", "load listener broke", "completion broke", "late completion broke"})
    EXPECT_TRUE(log.Contains(text, LogLevel::Error)) << text;
  unloaded.Remove(listeners[0]);
  unloaded.Remove(listeners[1]);
  loaded.Remove(listeners[2]);
  loaded.Remove(listeners[3]);
}

TEST_F(SceneTest, AnObjectMadeWhileTheActiveSceneUnloadsGoesToALoadedScene) {
  SceneManager::LoadScene("menu");
  Step();
  SceneManager::LoadSceneAsync("game", LoadSceneMode::Additive);
  Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "menu");
  // Ref tests false once its object has been destroyed, which the check after Reset relies on.
  Ref<GameObject> made;
  // Creates an object while "menu" is being torn down and is still the scene that was active. It
  // must land in "game", or it would belong to a scene that is going away.
  Named("M1")->actions["OnDestroy"] = [&made](Recorder&) { made = Make("Made"); };
  SceneManager::UnloadSceneAsync("menu");
  Step();
  ASSERT_TRUE(made);
  EXPECT_EQ(&made->scene(), SceneManager::GetSceneByName("game"));
  EXPECT_EQ(Named("Made"), made->GetComponent<Recorder>());
  engine::Engine::Reset();
  EXPECT_FALSE(made);
}

TEST_F(SceneTest, DontDestroyOnLoadDuringAnUnloadSavesALaterRoot) {
  SceneManager::LoadScene("menu");
  Step();
  Ref<GameObject> m2(&Named("M2")->gameObject());
  // M1 was built before M2, so its OnDestroy runs while M2 is still alive and can be moved out.
  // The unload must cope with its list of roots changing while it works through them.
  Named("M1")->actions["OnDestroy"] = [m2](Recorder&) { DontDestroyOnLoad(m2.get()); };
  DisableFrameLogs();
  SceneManager::LoadScene("game");
  TakeLog();
  Step();
  ASSERT_TRUE(m2);
  EXPECT_EQ(&m2->scene(), &SceneManager::persistentScene());
  const Lines lines = TakeLog();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Wired.OnDestroy"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "M1.OnDestroy"), 1);
  // Child hangs below M2 and so was saved with it.
  EXPECT_NE(Named("Child"), nullptr);
}

TEST_F(SceneTest, ABuilderThrowingSomethingElseThanAnExceptionIsLoggedToo) {
  LogCapture log;
  // An int has no message to report, so the log names the scene and says "unknown exception".
  SceneManager::RegisterScene(3, "odd", [](Scene&) { throw 7; });
  SceneManager::LoadScene("odd");
  EXPECT_NO_THROW(Step());
  EXPECT_TRUE(log.Contains("building scene 'odd' failed: unknown exception", LogLevel::Error));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "odd");
}

// Persistent objects outlive scene loads but not an engine reset, which disables and destroys them
// in the usual order and leaves a single scene.
TEST_F(SceneTest, ResetDestroysPersistentObjectsToo) {
  DontDestroyOnLoad(Make("Keeper"));
  TakeLog();
  engine::Engine::Reset();
  EXPECT_EQ(TakeLog(), (Lines{"Keeper.OnDisable", "Keeper.OnDestroy"}));
  EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace
