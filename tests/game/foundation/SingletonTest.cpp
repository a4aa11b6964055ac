/*
 * Checks two kinds of scene singleton: one that finds or creates its instance on first request,
 * and one that exists only once a placed object has woken. The fixture registers two scenes and
 * two templates, and each test decides through a shared function what the start scene contains.
 * Loading a scene and stepping the engine then drives creation, survival and destruction. The
 * second fixture adds a service that counts its wakes and clean-ups, so a duplicate can be
 * followed to its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/AutoSingleton.h"
#include "game/foundation/EssentialSingleton.h"

using engine::GameObject;
using engine::SceneManager;

namespace {

class FoundSingleton : public AutoSingleton<FoundSingleton> {};

class BareSingleton : public AutoSingleton<BareSingleton> {};

class KeptSingleton : public AutoSingleton<KeptSingleton> {
 public:
  // The path may be a std::string, as here, or a C string pointer, as in NullPathSingleton; the
  // base has to accept both.
  static inline std::string pathToResources = "_KeptSingleton";
  static constexpr bool dontDestroy = true;
};

// A null path means a bare object as well.
class NullPathSingleton : public AutoSingleton<NullPathSingleton> {
 public:
  static constexpr const char* pathToResources = nullptr;
};

class MissingTemplateSingleton : public AutoSingleton<MissingTemplateSingleton> {
 public:
  static inline std::string pathToResources = "_NotRegistered";
};

// Its template is registered, but the object it builds lacks this component, so the failure comes
// after cloning and leaves a clone to remove.
class WrongTemplateSingleton : public AutoSingleton<WrongTemplateSingleton> {
 public:
  static inline std::string pathToResources = "_WithoutTheComponent";
};

// What the start scene's builder places, per test.
std::function<void()> placeInStart;

class SingletonTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // An empty std::function throws when called, so tests that place nothing still need a body
    // that does nothing.
    placeInStart = [] {};
    // The builder calls the variable at load time instead of copying it, so a test can still
    // replace it after SetUp, as long as it does so before loading.
    SceneManager::RegisterScene(0, "start", [](engine::Scene&) { placeInStart(); });
    SceneManager::RegisterScene(1, "menu", [](engine::Scene&) {});
    engine::Resources::RegisterTemplate("_KeptSingleton", [] {
      GameObject* root = GameObject::Create("KeptRoot");
      root->AddComponent<KeptSingleton>();
      return root;
    });
    engine::Resources::RegisterTemplate("_WithoutTheComponent", [] { return GameObject::Create("Plain"); });
  }
  void TearDown() override { engine::Engine::Reset(); }

  static void Load(int buildIndex) {
    SceneManager::LoadScene(buildIndex);
    engine::Engine::Step(0.1f);
  }
};

TEST_F(SingletonTest, AutoSingletonFindsAPlacedInstance) {
  placeInStart = [] { GameObject::Create("Placed")->AddComponent<FoundSingleton>(); };
  Load(0);
  FoundSingleton* found = FoundSingleton::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject().name(), "Placed");
  // Asking again must return the same object, and the count below shows that no second one was
  // made beside it.
  EXPECT_EQ(FoundSingleton::Instance(), found);
  EXPECT_EQ(engine::FindObjectsOfType<FoundSingleton>().size(), 1u);
}

TEST_F(SingletonTest, AutoSingletonMadeFromATemplateSurvivesSceneLoads) {
  Load(0);
  KeptSingleton* kept = KeptSingleton::Instance();
  ASSERT_NE(kept, nullptr);
  // The suffix shows that the instance was cloned from the template, not built bare under the
  // class name.
  EXPECT_EQ(kept->gameObject().name(), "KeptRoot(Clone)");
  EXPECT_EQ(&kept->gameObject().scene(), &SceneManager::persistentScene());
  Load(1);
  EXPECT_EQ(KeptSingleton::Instance(), kept);
  EXPECT_EQ(engine::FindObjectsOfType<KeptSingleton>().size(), 1u);
}

TEST_F(SingletonTest, BareAutoSingletonGoesWithItsScene) {
  Load(0);
  // Held in a Ref because the object goes away with its scene: the Ref then tests false, where a
  // raw pointer would dangle and could not be checked.
  engine::Ref<BareSingleton> first = BareSingleton::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject().name(), "BareSingleton");
  EXPECT_EQ(&first->gameObject().scene(), &SceneManager::GetActiveScene());

  Load(1);
  EXPECT_FALSE(first);
  BareSingleton* second = BareSingleton::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().scene().name(), "menu");

  NullPathSingleton* nullPath = NullPathSingleton::Instance();
  ASSERT_NE(nullPath, nullptr);
  EXPECT_EQ(nullPath->gameObject().name(), "NullPathSingleton");
}

TEST_F(SingletonTest, AutoSingletonWithoutAUsableTemplateGivesNoInstance) {
  Load(0);
  engine::LogCapture log;
  EXPECT_EQ(MissingTemplateSingleton::Instance(), nullptr);
  EXPECT_EQ(WrongTemplateSingleton::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("has no WrongTemplateSingleton", engine::LogLevel::Error));
  // Lets a destroy that waits for the end of the frame take effect before the roots are counted.
  engine::Engine::Step(0.1f);
  // The unusable clone is not left behind.
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

// Counters at namespace scope outlive the service objects, so a clean-up can still be counted once
// its object is gone.
int serviceWakes = 0;
int serviceCleanUps = 0;
std::vector<engine::Ref<GameObject>> placedServices;

class Service : public EssentialSingleton<Service> {
 public:
  void Awake() override {
    // Wake returns false in a duplicate, and its own setup must then be skipped. Work placed above
    // this line would run for the copy that is being destroyed.
    if (!Wake()) return;
    ++serviceWakes;
  }

 protected:
  void DestroyBehaviour() override { ++serviceCleanUps; }
};

class EssentialSingletonTest : public SingletonTest {
 protected:
  void SetUp() override {
    // Runs first because it replaces placeInStart with an empty body, which would undo the
    // assignment below. Zeroing the counters afterwards also drops clean-ups caused by its engine
    // reset.
    SingletonTest::SetUp();
    serviceWakes = serviceCleanUps = 0;
    placedServices.clear();
    placeInStart = [] {
      GameObject* go = GameObject::Create("Service");
      go->AddComponent<Service>();
      // One Ref is kept for each placement, so a test can see which copy is still alive.
      placedServices.emplace_back(go);
    };
  }
};

TEST_F(EssentialSingletonTest, ADuplicateInAReloadedStartSceneDestroysItselfAndCleansUp) {
  Load(0);
  Service* first = Service::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->gameObject().scene(), &SceneManager::persistentScene());
  EXPECT_EQ(serviceWakes, 1);

  Load(1);
  // Loading the start scene again runs its builder a second time, while the first service waits in
  // the persistent scene. That makes the new copy the duplicate.
  Load(0);
  ASSERT_EQ(placedServices.size(), 2u);
  EXPECT_FALSE(placedServices[1]) << "the second copy destroys itself at its wake";
  EXPECT_EQ(serviceCleanUps, 1) << "its DestroyBehaviour still runs";
  EXPECT_EQ(serviceWakes, 1) << "the deriving wake stops for the destroyed copy";
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<Service>().size(), 1u);
}

TEST_F(EssentialSingletonTest, InstanceIsAbsentBeforeTheWakeAndAfterTheDestroy) {
  Load(1);
  GameObject* go = GameObject::Create("Service");
  // Adding the component to an active object would wake it at once and leave no moment to see the
  // instance absent.
  go->SetActive(false);
  go->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), nullptr) << "Instance never creates one";

  go->SetActive(true);
  ASSERT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(&Service::Instance()->gameObject(), go);

  // Takes effect before the next line, so a pointer left behind in the base would show up there.
  engine::DestroyImmediate(go);
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_EQ(serviceCleanUps, 1);
}

}  // namespace
