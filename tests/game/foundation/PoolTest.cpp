/*
 * Exercises two object pools: one that cycles through a fixed set of child items, and one that
 * asks a callback for another item when none is hidden. The items write their enable and disable
 * callbacks into a shared list, so a test can tell hiding and showing again from a plain move. The
 * base fixture resets the engine and clears that list before each test, and tests clear it again
 * where only later events matter. The second fixture builds on the first and adds a maker of
 * numbered items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/foundation/AutoPool.h"
#include "game/foundation/PoolBase.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Lives outside the fixture because items append to it from engine callbacks and hold no reference
// to the test.
std::vector<std::string> events;

// Notes its show and hide callbacks, with where it stands when shown.
class RecordingItem : public PoolItem {
 public:
  void OnEnable() override {
    // Reading the position inside the callback checks the order of steps in the pool: an item must
    // be moved before it is activated, or the event would carry its old place. The cast drops
    // fractions, so tests use whole x values.
    const Vector3 p = transform().position();
    events.push_back(name() + ".show@" + std::to_string(static_cast<int>(p.x)));
  }
  void OnDisable() override { events.push_back(name() + ".hide"); }
};

class PoolTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events.clear();
  }
  void TearDown() override { engine::Engine::Reset(); }

  // A pool object holding `count` items ("item0", ...), woken once everything is in place.
  static PoolBase* MakePool(int count, bool dontReset) {
    GameObject* holder = GameObject::Create("Pool");
    // Under an active holder the items would be enabled as they are added and leave show events
    // behind. Activating it last also means the pool wakes with dontReset set and its children in
    // place.
    holder->SetActive(false);
    for (int i = 0; i < count; ++i)
      GameObject::Create("item" + std::to_string(i), &holder->transform())->AddComponent<RecordingItem>();
    auto* pool = holder->AddComponent<PoolBase>();
    pool->dontReset = dontReset;
    holder->SetActive(true);
    return pool;
  }
};

TEST_F(PoolTest, FixedPoolOfThreeAskedFourTimesReusesTheOldestItem) {
  struct Case {
    bool dontReset;
    std::vector<std::string> fourthCall;
  };
  const Case cases[] = {
      {false, {"item0.hide", "item0.show@4"}},  // hidden and shown again, starting over
      {true, {}},                               // only moved
  };
  for (const Case& c : cases) {
    // Called by hand because both cases run inside one test; the second needs an engine without
    // the first pool and an empty event list.
    SetUp();
    PoolBase* pool = MakePool(3, c.dontReset);
    std::vector<PoolItem*> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(pool->OnShowPoolItem(Vector3(float(i + 1), 0, 0), Quaternion::identity()));
    EXPECT_EQ(events, (std::vector<std::string>{"item0.show@1", "item1.show@2", "item2.show@3"}));
    // Drops the first three show events, so the list afterwards holds just what the fourth call
    // caused.
    events.clear();

    PoolItem* fourth = pool->OnShowPoolItem(Vector3(4, 0, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(fourth, shown[0]);
    EXPECT_EQ(events, c.fourthCall) << "dontReset " << c.dontReset;
    EXPECT_EQ(fourth->transform().position(), Vector3(4, 0, 0));
    EXPECT_EQ(fourth->transform().rotation(), Quaternion::Euler(0, 90, 0));
    // Four calls over three items leave the index at 4 mod 3 = 1, so item1 is the next to be
    // reused.
    EXPECT_EQ(pool->currentId, 1);
  }
}

TEST_F(PoolTest, WakeCollectsInactiveItemsInHierarchyOrderAndHidesThem) {
  GameObject* holder = GameObject::Create("Pool");
  holder->SetActive(false);
  GameObject* a = GameObject::Create("a", &holder->transform());
  a->AddComponent<RecordingItem>();
  // Placed under "a" to fix the search order: depth first gives a, nested, b, while level by level
  // would give a, b, nested. Its own flag is off as well, so the search has to include inactive
  // objects.
  GameObject* nested = GameObject::Create("nested", &a->transform());
  nested->AddComponent<RecordingItem>();
  nested->SetActive(false);
  GameObject::Create("b", &holder->transform())->AddComponent<RecordingItem>();
  auto* pool = holder->AddComponent<PoolBase>();
  holder->SetActive(true);

  ASSERT_EQ(pool->pool.size(), 3u);
  EXPECT_EQ(pool->pool[0]->name(), "a");
  EXPECT_EQ(pool->pool[1]->name(), "nested");
  EXPECT_EQ(pool->pool[2]->name(), "b");
  for (const auto& item : pool->pool) EXPECT_FALSE(item->active());
  // Hidden before they ever woke: nothing was shown.
  EXPECT_TRUE(events.empty());
}

TEST_F(PoolTest, AnEmptyPoolLogsAndShowsNothing) {
  // Opened before the pool is made, so it hears errors from the wake as well as from the show
  // call.
  engine::LogCapture log;
  PoolBase* pool = MakePool(0, false);
  EXPECT_EQ(pool->OnShowPoolItem(Vector3::zero(), Quaternion::identity()), nullptr);
  EXPECT_TRUE(log.Contains("no items", engine::LogLevel::Error));
}

TEST_F(PoolTest, SettingActiveToItsValueRunsNoCallback) {
  PoolBase* pool = MakePool(1, false);
  PoolItem* item = pool->pool[0].get();
  item->set_active(false);
  EXPECT_TRUE(events.empty());
  item->set_active(true);
  item->set_active(true);
  // The two calls with true leave a single show event, at 0 because the item was never moved.
  EXPECT_EQ(events, (std::vector<std::string>{"item0.show@0"}));
  // Its own flag, not whether its parent shows it.
  pool->gameObject().SetActive(false);
  EXPECT_TRUE(item->active());
}

class AutoPoolTest : public PoolTest {
 protected:
  // Makes items named "made0", "made1", ...; `startShown` decides how they come back.
  AutoPool::GrowAction Grower(bool startShown) {
    // The callback captures the fixture to reach its counter. That holds because each pool is a
    // local of the test body and is gone before the fixture.
    return [this, startShown]() -> PoolItem* {
      GameObject* go = GameObject::Create("made" + std::to_string(made++));
      go->SetActive(startShown);
      return go->AddComponent<RecordingItem>();
    };
  }
  int made = 0;
};

TEST_F(AutoPoolTest, GrowsWhenEveryItemIsShownAndReusesTheFirstHiddenOne) {
  // Two items are made up front, so the first two shows use made0 and made1, and the third has to
  // grow the pool by made2.
  AutoPool pool(Grower(false), 2);
  ASSERT_EQ(pool.pool.size(), 2u);
  std::vector<PoolItem*> shown;
  for (int i = 0; i < 3; ++i) shown.push_back(pool.OnShowPoolItem(Vector3(float(i), 0, 0), Quaternion::identity()));
  EXPECT_EQ(pool.pool.size(), 3u);
  EXPECT_EQ(shown[0]->name(), "made0");
  EXPECT_EQ(shown[1]->name(), "made1");
  EXPECT_EQ(shown[2]->name(), "made2");

  pool.HideAll();
  for (const auto& item : pool.pool) EXPECT_FALSE(item->active());
  EXPECT_EQ(pool.OnShowPoolItem(Vector3::zero(), Quaternion::identity()), shown[0]);

  shown[1]->set_active(false);
  // After HideAll and one show, made1 and made2 are both hidden, so getting made1 proves that the
  // pool searches from the front. The size then stays at 3 because nothing had to be made.
  EXPECT_EQ(pool.OnShowPoolItem(Vector3::zero(), Quaternion::identity()), shown[1]);
  EXPECT_EQ(pool.pool.size(), 3u);
}

TEST_F(AutoPoolTest, AnItemThatComesBackShownIsShownAgainInPlace) {
  // Starting with no items forces the growth to happen inside the show call.
  AutoPool pool(Grower(true), 0);
  events.clear();
  PoolItem* item = pool.OnShowPoolItem(Vector3(7, 0, 0), Quaternion::identity());
  ASSERT_NE(item, nullptr);
  // Made shown at the origin, then hidden and shown again where it was asked for.
  EXPECT_EQ(events, (std::vector<std::string>{"made0.show@0", "made0.hide", "made0.show@7"}));
  EXPECT_TRUE(item->active());
}

TEST_F(AutoPoolTest, PrewarmedItemsAreHidden) {
  // The callback hands its items over shown, so the pool itself must hide them; otherwise they
  // would look as if they were in use.
  AutoPool pool(Grower(true), 3);
  ASSERT_EQ(pool.pool.size(), 3u);
  for (const auto& item : pool.pool) EXPECT_FALSE(item->active());
}

TEST_F(AutoPoolTest, AGrowCallbackWithoutAnItemIsLoggedNotStored) {
  engine::LogCapture log;
  // The callback fails both when the pool is first filled and when it has to grow. A stored null
  // would make the pool non-empty and be touched by the next search.
  AutoPool pool([]() -> PoolItem* { return nullptr; }, 1);
  EXPECT_TRUE(pool.pool.empty());
  EXPECT_EQ(pool.OnShowPoolItem(Vector3::zero(), Quaternion::identity()), nullptr);
  EXPECT_TRUE(log.Contains("AutoPool", engine::LogLevel::Error));
}

}  // namespace
