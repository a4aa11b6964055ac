#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 30.f;
const float kRadius = NavMeshBuildSettings{}.agentRadius;
// Contour simplification may cut up to about a quarter cell into the clearance at wall corners.
const float kCornerSlack = 0.1f;

class AgentTest : public navtest::NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    stage_ = NavMesh::AddNavMeshData(navtest::BakeStage());
    ASSERT_TRUE(stage_.valid());
  }

  static NavMeshAgent* MakeAgent(Vector3 position, const std::string& name = "agent") {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(position);
    return go->AddComponent<NavMeshAgent>();
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Step(kDt);
  }

  // Steps until the agent has no distance left (or `maxFrames`), calling `each` after every frame.
  static int WalkToEnd(NavMeshAgent& agent, int maxFrames, const std::function<void()>& each = {}) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Step();
      if (each) each();
      if (agent.remainingDistance() <= agent.stoppingDistance() + 1e-4f) return frame;
    }
    return -1;
  }

  static void ExpectAt(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }

  NavMeshDataInstance stage_;
};

TEST_F(AgentTest, WalksAroundTheWallAtSpeedAndArrivesWithNoDistanceLeft) {
  NavMeshAgent* agent = MakeAgent({2, 0, 5});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({2, 0, 12}));
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  NavMeshPath expected;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 5}, {2, 0, 12}, NavMesh::AllAreas, expected));
  EXPECT_NEAR(agent->remainingDistance(), expected.length(), 0.05f);

  Transform& t = agent->transform();
  Vector3 last = t.position();
  float lastRemaining = agent->remainingDistance();
  float closest = 10.f;
  bool passedGap = false;
  const int frames = WalkToEnd(*agent, 600, [&] {
    const Vector3 now = t.position();
    EXPECT_LE(Vector3::Distance(last, now), agent->speed() * kDt + 1e-4f);
    EXPECT_LE(agent->remainingDistance(), lastRemaining + 1e-3f);
    closest = std::min(closest, navtest::WallClearance(now));
    passedGap |= now.x > 8.5f && std::abs(now.z - 9.f) < 0.5f;
    lastRemaining = agent->remainingDistance();
    last = now;
  });
  ASSERT_GT(frames, 0);
  // At 3.5 units per second over about 17 units of path.
  EXPECT_GT(frames * kDt, expected.length() / agent->speed());
  EXPECT_TRUE(passedGap);
  EXPECT_GE(closest, kRadius - kCornerSlack);
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.f);
  ExpectAt(t.position(), {2, 0, 12});
  Step();
  EXPECT_EQ(agent->velocity(), Vector3::zero());
}

TEST_F(AgentTest, AcceleratesFromRestAndBrakesOnlyWithAutoBraking) {
  for (bool braking : {true, false}) {
    SCOPED_TRACE(braking ? "auto braking" : "no braking");
    NavMeshAgent* agent = MakeAgent({5, 0, 1});
    agent->set_autoBraking(braking);
    agent->set_speed(4.f);
    agent->set_acceleration(8.f);
    ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
    Step();
    EXPECT_NEAR(agent->velocity().magnitude(), 8.f * kDt, 1e-3f);
    Step(20);
    EXPECT_NEAR(agent->velocity().magnitude(), 4.f, 1e-3f);
    float lastSpeed = 0.f;
    WalkToEnd(*agent, 200, [&] {
      if (agent->remainingDistance() > 0.f) lastSpeed = agent->velocity().magnitude();
    });
    ExpectAt(agent->transform().position(), {5, 0, 7});
    if (braking)
      EXPECT_LT(lastSpeed, 2.f);
    else
      EXPECT_NEAR(lastSpeed, 4.f, 1e-3f);
    DestroyImmediate(&agent->gameObject());
  }
}

TEST_F(AgentTest, StopsAtTheStoppingDistance) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  agent->set_stoppingDistance(2.f);
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  ASSERT_GT(WalkToEnd(*agent, 300), 0);
  Step(5);
  EXPECT_NEAR(agent->remainingDistance(), 2.f, 1e-3f);
  ExpectAt(agent->transform().position(), {5, 0, 5});
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(AgentTest, DestinationOffTheMeshIsRefusedAndTheOldPathKept) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  ASSERT_TRUE(agent->SetDestination({5, 0, 6}));
  EXPECT_FALSE(agent->SetDestination({30, 0, 5}));
  EXPECT_FALSE(agent->SetDestination({5, 10, 6}));  // far above the floor
  EXPECT_TRUE(agent->hasPath());
  ExpectAt(agent->destination(), {5, 0, 6});
  // A point inside a wall is near enough: the path ends on the floor beside it.
  ASSERT_TRUE(agent->SetDestination({4, 0, 9}));
  EXPECT_LT(navtest::WallClearance(agent->destination()), kRadius + 0.25f);
  EXPECT_GE(navtest::WallClearance(agent->destination()), kRadius - 1e-3f);
}

TEST_F(AgentTest, AreaMaskWithoutTheFloorFindsNoDestinationOrPlace) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  agent->set_areaMask(2);
  EXPECT_FALSE(agent->SetDestination({5, 0, 6}));
  EXPECT_FALSE(agent->Warp({5, 0, 6}));
  agent->set_areaMask(1);
  EXPECT_TRUE(agent->SetDestination({5, 0, 6}));
}

TEST_F(AgentTest, DestinationInAClosedPocketGivesAPartialPathThatIsWalkedToItsEnd) {
  // From beside the pocket and from the room below it, the walk ends at the reachable point
  // nearest to the target: beside the pocket's east wall, level with it.
  for (Vector3 start : {Vector3(8, 0, 37), Vector3(1, 0, 33)}) {
    NavMeshAgent* agent = MakeAgent(start);
    ASSERT_TRUE(agent->SetDestination({1, 0, 38}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_GT(WalkToEnd(*agent, 600), 0);
    ExpectAt(agent->transform().position(), {3.9f, 0, 38});
    DestroyImmediate(agent->gameObject());
  }
}

TEST_F(AgentTest, RetargetingEveryFrameFollowsWithoutNewSearches) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  Vector3 target{2, 0, 6};
  ASSERT_TRUE(agent->SetDestination(target));
  const int searches = agent->pathSearchCount();
  for (int frame = 0; frame < 60; ++frame) {
    target.x += 0.1f;  // 3 units per second across the open floor
    ASSERT_TRUE(agent->SetDestination(target));
    Step();
    ExpectAt(agent->destination(), target);
  }
  EXPECT_EQ(agent->pathSearchCount(), searches);

  // A jump to the far side of the wall: the stretched path goes through the gap, as long as a
  // fresh one.
  ASSERT_TRUE(agent->SetDestination({2, 0, 12}));
  NavMeshPath around;
  ASSERT_TRUE(NavMesh::CalculatePath(agent->transform().position(), {2, 0, 12}, NavMesh::AllAreas, around));
  EXPECT_NEAR(agent->remainingDistance(), around.length(), 0.05f);

  // A jump into the closed pocket cannot be reached over the surface: a new (partial) search.
  const int before = agent->pathSearchCount();
  ASSERT_TRUE(agent->SetDestination({1, 0, 38}));
  EXPECT_EQ(agent->pathSearchCount(), before + 1);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  // Stirring within the pocket costs no further search while the path still ends outside it.
  ASSERT_TRUE(agent->SetDestination({1.01f, 0, 38.01f}));
  EXPECT_EQ(agent->pathSearchCount(), before + 1);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_GT(agent->destination().x, 3.5f);

  // Following a target that walks on behind the wall still goes around it.
  target = {2, 0, 12};
  float closest = 10.f;
  for (int frame = 0; frame < 300; ++frame) {
    target.z = std::min(target.z + 0.02f, 16.f);
    ASSERT_TRUE(agent->SetDestination(target));
    Step();
    closest = std::min(closest, navtest::WallClearance(agent->transform().position()));
  }
  EXPECT_GE(closest, kRadius - kCornerSlack);
  EXPECT_LT(agent->remainingDistance(), 0.01f);
}

TEST_F(AgentTest, SearchesBeyondTheFramesShareWaitAndTheOldPathIsWalkedMeanwhile) {
  // 80 agents on the open floor, walking to its left end, are all sent in one frame to the
  // room beyond the wall and the one-tile lane: no stretch reaches it, so each needs a search.
  constexpr int kAgents = 80;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    agents.push_back(MakeAgent({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)}));
    ASSERT_TRUE(agents.back()->SetDestination({0, 0, 7}));
  }
  Step();
  const Vector3 room{2, 0, 32};
  int searchesBefore = 0;
  for (NavMeshAgent* agent : agents) {
    searchesBefore += agent->pathSearchCount();
    ASSERT_TRUE(agent->SetDestination(room));
    ExpectAt(agent->destination(), room);
  }
  auto waiting = [&] {
    std::vector<NavMeshAgent*> result;
    for (NavMeshAgent* agent : agents)
      if (agent->pathPending()) result.push_back(agent);
    return result;
  };
  std::vector<NavMeshAgent*> firstWaiting = waiting();
  ASSERT_FALSE(firstWaiting.empty());
  EXPECT_LT(firstWaiting.size(), agents.size());  // the first searches ran at once
  NavMeshAgent* walker = firstWaiting.back();
  const Vector3 walkerAt = walker->transform().position();
  EXPECT_EQ(walker->pathStatus(), NavMeshPathStatus::PathComplete);  // the old path, still walked
  int frames = 0;
  while (!waiting().empty() && frames < 60) {
    Step();
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(waiting().empty());
  EXPECT_GT(Vector3::Distance(walker->transform().position(), walkerAt), 0.01f) << frames;
  int searchesAfter = 0;
  for (NavMeshAgent* agent : agents) {
    searchesAfter += agent->pathSearchCount();
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    ExpectAt(agent->destination(), room);
  }
  EXPECT_EQ(searchesAfter - searchesBefore, kAgents);
  // The last to be served walks from where it got to, all the way.
  ASSERT_GT(WalkToEnd(*walker, 900), 0);
  ExpectAt(walker->transform().position(), room);
}

TEST_F(AgentTest, OffTheMeshUntilOneIsInReach) {
  NavMeshAgent* agent = MakeAgent({5, 0, 100});
  EXPECT_FALSE(agent->isOnNavMesh());
  LogCapture log;
  EXPECT_FALSE(agent->SetDestination({5, 0, 101}));
  EXPECT_FALSE(agent->SetDestination({5, 0, 101}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("not on a navigation mesh", LogLevel::Error));

  // A stage baked there later: the agent is put on it in the next frame.
  NavMesh::AddNavMeshData(navtest::BakeStage({0, 0, 90}));
  Step();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({5, 0, 101}));
}

TEST_F(AgentTest, RemovedMeshTakesTheAgentOffIt) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  Step(10);
  const Vector3 stoppedAt = agent->transform().position();
  stage_.Remove();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.f);
  Step(10);
  ExpectAt(agent->transform().position(), stoppedAt);
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  {
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({5, 0, 7}));
  }
  // Baking the stage again puts it back on, without its old path.
  NavMesh::AddNavMeshData(navtest::BakeStage());
  Step();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(AgentTest, DisabledAgentIsOffTheMeshAndEnablingPlacesItWhereItsObjectIs) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  agent->set_enabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  agent->transform().set_position({5, 0, 32});
  Step(5);
  ExpectAt(agent->transform().position(), {5, 0, 32});  // nobody moves it
  agent->set_enabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  ExpectAt(agent->nextPosition(), {5, 0, 32});

  // Deactivating the object does the same.
  agent->gameObject().SetActive(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  LogCapture log;
  EXPECT_FALSE(agent->SetDestination({5, 0, 30}));
  EXPECT_TRUE(log.Contains("not active and enabled", LogLevel::Error));
}

TEST_F(AgentTest, WarpMovesOntoTheMeshOrRefuses) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  ASSERT_TRUE(agent->Warp({5, 0.5f, 32}));
  ExpectAt(agent->transform().position(), {5, 0, 32});
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->Warp({40, 0, 32}));
  ExpectAt(agent->transform().position(), {5, 0, 32});
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(AgentTest, MovesOfItsObjectAreFollowedAndKeptOnTheMesh) {
  NavMeshAgent* agent = MakeAgent({4, 0, 7});
  // Pushed into the wall across z = 9: it ends on the floor in front of it.
  agent->transform().set_position({4, 0, 9});
  Step();
  EXPECT_GE(navtest::WallClearance(agent->transform().position()), kRadius - 1e-3f);
  EXPECT_LT(agent->transform().position().z, 8.5f);
  // Moved far: put onto the mesh there, keeping its destination.
  ASSERT_TRUE(agent->SetDestination({5, 0, 2}));
  agent->transform().set_position({5, 0, 32});
  Step();
  EXPECT_GT(agent->transform().position().z, 31.5f);
  EXPECT_TRUE(agent->hasPath());
  ExpectAt(agent->destination(), {5, 0, 2});
  // Moved where no mesh is: off the mesh there, not pulled back.
  agent->transform().set_position({40, 0, 5});
  Step(2);
  EXPECT_FALSE(agent->isOnNavMesh());
  ExpectAt(agent->transform().position(), {40, 0, 5});
  agent->transform().set_position({5, 0, 5});
  Step();
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(AgentTest, StoppedAgentBrakesButKeepsItsPath) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  Step(15);
  agent->set_isStopped(true);
  Step(30);
  EXPECT_EQ(agent->velocity(), Vector3::zero());
  EXPECT_TRUE(agent->hasPath());
  const float left = agent->remainingDistance();
  EXPECT_GT(left, 1.f);
  agent->set_isStopped(false);
  ASSERT_GT(WalkToEnd(*agent, 300), 0);
  ExpectAt(agent->transform().position(), {5, 0, 7});
}

TEST_F(AgentTest, WithoutUpdatePositionOnlyTheSimulatedPositionMoves) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  agent->set_updatePosition(false);
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  Step(20);
  ExpectAt(agent->transform().position(), {5, 0, 1});
  EXPECT_GT(agent->nextPosition().z, 2.f);
  agent->set_updatePosition(true);
  ExpectAt(agent->transform().position(), agent->nextPosition());
}

TEST_F(AgentTest, TurnsTowardsItsMotionAtTheAngularSpeed) {
  NavMeshAgent* agent = MakeAgent({1, 0, 5});
  agent->set_angularSpeed(90.f);
  ASSERT_TRUE(agent->SetDestination({9, 0, 5}));  // along +x: a quarter turn from +z
  Step();
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), agent->transform().rotation()), 90.f * kDt, 0.01f);
  Step(40);
  EXPECT_NEAR(agent->transform().forward().x, 1.f, 1e-3f);
  agent->set_updateRotation(false);
  ASSERT_TRUE(agent->SetDestination({1, 0, 5}));
  Step(10);
  EXPECT_NEAR(agent->transform().forward().x, 1.f, 1e-3f);
}

TEST_F(AgentTest, BaseOffsetRaisesTheObjectAboveTheSurface) {
  NavMeshAgent* agent = MakeAgent({5, 1, 1});
  agent->set_baseOffset(1.f);
  ASSERT_TRUE(agent->Warp({5, 1, 1}));
  ASSERT_TRUE(agent->SetDestination({5, 1, 4}));
  ASSERT_GT(WalkToEnd(*agent, 300), 0);
  ExpectAt(agent->transform().position(), {5, 1, 4});
}

// Records where its object is during Update and LateUpdate.
class PositionProbe : public Behaviour {
 public:
  Vector3 inUpdate, inLateUpdate;
  void Update() override { inUpdate = transform().position(); }
  void LateUpdate() override { inLateUpdate = transform().position(); }
};

TEST_F(AgentTest, MovesAfterUpdateAndBeforeLateUpdateAndNotWhileTimeStands) {
  NavMeshAgent* agent = MakeAgent({5, 0, 1});
  PositionProbe* probe = agent->gameObject().AddComponent<PositionProbe>();
  ASSERT_TRUE(agent->SetDestination({5, 0, 7}));
  Step(3);
  EXPECT_GT(probe->inLateUpdate.z, probe->inUpdate.z);
  ExpectAt(probe->inLateUpdate, agent->transform().position());

  Time::timeScale = 0.f;
  const Vector3 still = agent->transform().position();
  Step(5);
  ExpectAt(agent->transform().position(), still);
}

TEST_F(AgentTest, DestroyedAgentsLeaveTheFrameLoopAndOthersKeepMoving) {
  NavMeshAgent* first = MakeAgent({5, 0, 1}, "first");
  NavMeshAgent* second = MakeAgent({6, 0, 1}, "second");
  ASSERT_TRUE(first->SetDestination({5, 0, 7}));
  ASSERT_TRUE(second->SetDestination({6, 0, 7}));
  DestroyImmediate(&first->gameObject());
  Step(3);
  EXPECT_GT(second->transform().position().z, 1.05f);
  Destroy(&second->gameObject());  // goes at the end of the next frame
  Step(3);
  EXPECT_TRUE(FindObjectsOfType<NavMeshAgent>(true).empty());
}

}  // namespace
}  // namespace engine
