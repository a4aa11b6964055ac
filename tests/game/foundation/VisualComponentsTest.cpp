/*
 * Checks small scene components by running quarter-second frames and reading what they leave
 * behind: rotation, texture offsets, destroyed objects, animator states and the single screenshot
 * object. The base fixture resets the engine around a test. One derived fixture adds a camera and
 * a recording backend, because the belt scroller moves only while its renderer is seen. The other
 * builds a crate with its own animator controller. Table-driven tests reset the engine for each
 * case, and so must rebuild whatever their fixture had put in the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RuntimeAnimatorController.h"
#include "engine/render/Shader.h"
#include "game/foundation/DelayedDestroy.h"
#include "game/foundation/OffsetScript.h"
#include "game/foundation/Roll_Tank_Tracks.h"
#include "game/foundation/Rotator.h"
#include "game/foundation/utils/CrateAnimationManager.h"
#include "game/foundation/utils/ScreenShotTaker.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Ferrovane::Utils::CrateAnimationManager;
using Ferrovane::Utils::ScreenShotTaker;

// Four frames make one second, with no rounding in binary.
constexpr float kFrame = 0.25f;

class VisualComponentsTest : public testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Step(kFrame);
  }
};

// ---- Rotator ----

TEST_F(VisualComponentsTest, RotatorSpinsAboutItsOwnAxisOnRealTime) {
  struct Case {
    const char* name;
    Rotator::Axis axis;
    Vector3 localAxis;
  };
  const Case cases[] = {
      {"x: local right", Rotator::Axis::x, Vector3::right()},
      {"y: local up", Rotator::Axis::y, Vector3::up()},
      {"z: local forward", Rotator::Axis::z, Vector3::forward()},
      {"any other value: up", static_cast<Rotator::Axis>(7), Vector3::up()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    auto* rotator = GameObject::Create("Fan")->AddComponent<Rotator>();
    rotator->speed = 40.f;
    rotator->axis = c.axis;
    // Starting turned by 90 degrees sets the local x and z axes apart from the world ones, so
    // turning about a world axis would fail those cases.
    const engine::Quaternion start = engine::Quaternion::Euler(0, 90, 0);
    rotator->transform().set_localRotation(start);
    engine::Time::timeScale = 0.f;  // it turns on while paused
    // Four frames are one real second, which at a speed of 40 gives 40 degrees. The first frame
    // has to count as well.
    Frames(4);
    // The turn is multiplied on the right, which applies it in the object's own space.
    const engine::Quaternion expected = start * engine::Quaternion::AngleAxis(40.f, c.localAxis);
    EXPECT_LT(engine::Quaternion::Angle(rotator->transform().localRotation(), expected), 0.01f);
  }
}

// ---- texture scrollers ----

std::shared_ptr<engine::Mesh> Cube() {
  auto mesh = engine::Mesh::Create("Cube");
  std::vector<Vector3> v;
  // The bits of i choose the corner: bit 0 sets the sign of x, bit 1 of y and bit 2 of z, so i = 5
  // gives (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  mesh->set_vertices(v);
  // Only the two faces across z are built: corners 0 to 3 lie at z = -0.5 and 4 to 7 at z = 0.5.
  // They face along the camera's line of view, which is enough for the box to be seen.
  mesh->set_triangles(std::vector<int>{0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6});
  return mesh;
}

// A camera at z = -10 looking along +z, drawn by the recording backend.
class ScrollerTest : public VisualComponentsTest {
 protected:
  void SetUp() override {
    // The base goes first, since its reset would undo the camera and backend attached after it.
    VisualComponentsTest::SetUp();
    Attach();
  }
  // Kept apart from SetUp because tests that reset the engine inside a loop have to call it again.
  void Attach() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->transform().set_position({0, 0, -10});
    eye->AddComponent<engine::Camera>();
    // The engine gets the address of a fixture member, which is still alive while TearDown resets
    // the engine.
    engine::Graphics::SetBackend(&backend);
  }

  engine::MeshRenderer* Box(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(at);
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(cube);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // A material of its own for each box keeps one scroller's offset from showing on another
    // object.
    renderer->set_sharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Standard"), "Track"));
    return renderer;
  }

  engine::NullRenderBackend backend;
  std::shared_ptr<engine::Mesh> cube = Cube();
};

TEST_F(ScrollerTest, OffsetScriptScrollsWhileSeenAndWrapsAfterTwoSeconds) {
  struct Case {
    const char* name;
    OffsetScript::RotationAxis axis;
    Vector2 direction;
  };
  const Case cases[] = {
      {"x: along the texture's up", OffsetScript::RotationAxis::x, {0, 1}},
      {"y: along its right", OffsetScript::RotationAxis::y, {1, 0}},
      {"z: still", OffsetScript::RotationAxis::z, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    Attach();
    engine::MeshRenderer* renderer = Box("Belt", {0, 0, 0});
    auto* scroll = renderer->gameObject().AddComponent<OffsetScript>();
    scroll->axis = c.axis;
    // Visibility comes from the last drawing, so the scroller sees itself as hidden in this first
    // frame and stays at 0.
    Frames(1);  // nothing was drawn before this frame
    EXPECT_EQ(scroll->offset(), 0.f);
    // Seven seen frames give 7 x 0.25 x 0.5 = 0.875, one step before the wrap at 1.
    Frames(7);
    EXPECT_EQ(scroll->offset(), 0.875f);
    // For z the counter runs on as for the others, but its zero direction keeps the texture still.
    EXPECT_EQ(renderer->material()->mainTextureOffset(), c.direction * 0.875f);
    Frames(1);  // the eighth seen frame: two seconds at 0.5 per second
    EXPECT_EQ(scroll->offset(), 0.f);
    EXPECT_EQ(renderer->material()->mainTextureOffset(), Vector2::zero());
  }
}

TEST_F(ScrollerTest, OffsetScriptOutOfSightDoesNotScroll) {
  // The camera stands at z = -10 and looks along +z, so a box at z = -30 is behind it.
  engine::MeshRenderer* renderer = Box("Behind", {0, 0, -30});
  auto* scroll = renderer->gameObject().AddComponent<OffsetScript>();
  Frames(6);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(scroll->offset(), 0.f);
}

TEST_F(ScrollerTest, TankTracksRollByTheDistanceMoved) {
  struct Case {
    const char* name;
    Vector3 start;
    Vector3 stepPerFrame;
    float timeScale;
    int frames;
    float offset;
  };
  // With no earlier position to compare, the first frame takes the whole distance from the origin:
  // 2 x 18 x 0.25 = 9 for a tank that never moves. The moving case starts at the origin, so its
  // first frame counts as an ordinary step. While paused the frame time is 0, and so is the roll.
  const Case cases[] = {
      // 0.5 units x 18 x 0.25 s = 2.25 per frame; five frames make 11.25, which wraps at 10.
      {"moving", {0, 0, 0}, {0, 0, 0.5f}, 1, 5, 1.25f},
      {"standing still", {0, 0, 0}, {0, 0, 0}, 1, 3, 0},
      {"first frame measures from the world origin", {2, 0, 0}, {0, 0, 0}, 1, 3, 9},
      {"paused", {0, 0, 0}, {0, 0, 0.5f}, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    Attach();
    engine::MeshRenderer* renderer = Box("Tank", c.start);
    auto* tracks = renderer->gameObject().AddComponent<Roll_Tank_Tracks>();
    engine::Time::timeScale = c.timeScale;
    for (int i = 0; i < c.frames; ++i) {
      // The tank is moved before the frame, so that frame's update already sees the step.
      renderer->transform().set_position(renderer->transform().position() + c.stepPerFrame);
      Frames(1);
    }
    EXPECT_FLOAT_EQ(tracks->offset(), c.offset);
    const std::shared_ptr<engine::Material> material = renderer->material();
    // Both textures must shift by the same amount, or the surface detail would slide over the
    // colour.
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0, c.offset));
    EXPECT_EQ(material->GetTextureOffset("_BumpMap"), Vector2(0, c.offset));
  }
}

TEST_F(VisualComponentsTest, ScrollersWithoutARendererLogAndCarryOn) {
  engine::LogCapture log;
  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<OffsetScript>();
  bare->AddComponent<Roll_Tank_Tracks>();
  Frames(2);
  EXPECT_TRUE(log.Contains("OffsetScript on 'Bare' has no Renderer", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Roll_Tank_Tracks on 'Bare' has no Renderer", engine::LogLevel::Error));
}

// ---- DelayedDestroy ----

TEST_F(VisualComponentsTest, DelayedDestroyGoesTtlAfterItWasLastEnabled) {
  struct Case {
    const char* name;
    // A plain function pointer, null when there is nothing to restart. The functions below capture
    // nothing, which lets them convert to it.
    void (*restart)(DelayedDestroy&);
  };
  const Case cases[] = {
      {"no restart", nullptr},
      {"component re-enabled",
       [](DelayedDestroy& d) {
         d.set_enabled(false);
         // Ten frames are 2.5 seconds, far beyond the one-second life, so time spent switched off
         // must not count.
         Frames(10);
         d.set_enabled(true);
       }},
      {"object re-activated",
       [](DelayedDestroy& d) {
         d.gameObject().SetActive(false);
         Frames(10);
         d.gameObject().SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    // Held through a Ref because it is tested again after the object is destroyed, when a raw
    // pointer could not be used.
    const Ref<GameObject> shell = GameObject::Create("Shell");
    shell->SetActive(false);  // set up before it wakes, as a scene build does
    auto* timer = shell->AddComponent<DelayedDestroy>();
    timer->ttl = 1.f;
    shell->SetActive(true);
    if (c.restart) {
      // Uses up 0.75 of the one second. If the restart did not refill the timer, the object would
      // be gone before the four frames below are over.
      Frames(3);
      c.restart(*timer);
    }
    // Four quarters bring the one second to exactly 0, and the object goes only once the timer
    // falls below that, in the next frame.
    Frames(4);  // the timer reaches 0, not below
    ASSERT_TRUE(shell);
    Frames(1);
    EXPECT_FALSE(shell);
  }
}

// ---- CrateAnimationManager ----

class CrateTest : public VisualComponentsTest {
 protected:
  void SetUp() override {
    VisualComponentsTest::SetUp();
    using engine::AnimatorConditionMode;
    using engine::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::RuntimeAnimatorController>("Crate");
    // Any-state transitions let either trigger take effect whatever is playing. The opening clip
    // does not loop and lasts one second, so its events at 0.5 and 0.75 fall on its second and
    // third frames. They reach the crate component by name.
    controller->AddParameter("shake", AnimatorControllerParameterType::Trigger)
        .AddParameter("open", AnimatorControllerParameterType::Trigger)
        .AddState("Idle", {"Idle", 1.f, true, {}})
        .AddState("Supply_Shaking", {"Shake", 1.f, true, {}})
        .AddState("Supply_Opening", {"Open", 1.f, false, {{0.5f, "AnimationDone"}, {0.75f, "VFXDone"}}})
        .AddAnyStateTransition({"Supply_Shaking", {{AnimatorConditionMode::If, "shake", 0}}})
        .AddAnyStateTransition({"Supply_Opening", {{AnimatorConditionMode::If, "open", 0}}});
    crateObject = GameObject::Create("Crate");
    animator = crateObject->AddComponent<engine::Animator>();
    animator->set_runtimeAnimatorController(controller);
    crate = crateObject->AddComponent<CrateAnimationManager>();
    // Has to be set by hand. Without it the crate logs an error when told to shake or open.
    crate->anim = animator;
  }

  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

  GameObject* crateObject = nullptr;
  engine::Animator* animator = nullptr;
  CrateAnimationManager* crate = nullptr;
};

TEST_F(CrateTest, StartShakingShowsTheCrateAndPlaysTheShakeFromItsStart) {
  Frames(2);
  // The animator, the object and both flags are put in the opposite state first, so the checks
  // below can pass only if the call changes them all.
  animator->set_enabled(false);
  crateObject->SetActive(false);
  crate->animationDone = crate->vfxDone = true;

  crate->StartShaking();
  EXPECT_TRUE(crateObject->activeSelf());
  EXPECT_TRUE(animator->enabled());
  // No frame has run since the call, so the state must have changed inside it.
  EXPECT_EQ(State(), "Supply_Shaking");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_FALSE(crate->animationDone);
  EXPECT_FALSE(crate->vfxDone);
}

TEST_F(CrateTest, OpeningClipReportsItsEndsThroughItsEvents) {
  crate->StartShaking();
  // Opening has to take over at once from a shake that has just begun.
  crate->StartOpening();
  EXPECT_EQ(State(), "Supply_Opening");
  Frames(2);  // half the clip
  EXPECT_TRUE(crate->animationDone);
  EXPECT_FALSE(crate->vfxDone);
  Frames(1);
  EXPECT_TRUE(crate->vfxDone);
}

TEST_F(CrateTest, StaticShowsTheCrateWithItsAnimatorOff) {
  crateObject->SetActive(false);
  crate->Static();
  EXPECT_TRUE(crateObject->activeSelf());
  EXPECT_FALSE(animator->enabled());
}

TEST_F(CrateTest, TestingKeysFireTheTriggers) {
  engine::InputInjector input;
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  input.PressKey(engine::KeyCode::S);
  // S leads to the shake and O to the opening, through the same triggers the controller's
  // transitions wait for.
  Frames(1);
  EXPECT_EQ(State(), "Supply_Shaking");
  input.PressKey(engine::KeyCode::O);
  Frames(2);  // down, then up
  EXPECT_EQ(State(), "Supply_Opening");
}

TEST_F(VisualComponentsTest, CrateWithoutAnAnimatorLogsAndStillShowsItself) {
  engine::LogCapture log;
  GameObject* crateObject = GameObject::Create("Crate");
  auto* crate = crateObject->AddComponent<CrateAnimationManager>();
  crateObject->SetActive(false);
  // The object is inactive and has no animator. The call must still show it, and report the error
  // instead of failing.
  crate->StartShaking();
  crate->StartOpening();
  Frames(1);
  EXPECT_TRUE(crateObject->activeSelf());
  EXPECT_TRUE(log.Contains("CrateAnimationManager on 'Crate' has no animator for StartShaking", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("has no animator for StartOpening", engine::LogLevel::Error));
}

// ---- ScreenShotTaker ----

TEST_F(VisualComponentsTest, ScreenShotTakerIsOnePersistentObject) {
  engine::SceneManager::RegisterScene(0, "start", [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(1, "menu", [](engine::Scene&) {});
  engine::SceneManager::LoadScene(0);
  Frames(1);

  auto* first = GameObject::Create("ScreenShot")->AddComponent<ScreenShotTaker>();
  // The instance is set while the component is being added, before a frame has run.
  EXPECT_EQ(ScreenShotTaker::Instance(), first);
  EXPECT_EQ(&first->gameObject().scene(), &engine::SceneManager::persistentScene());

  engine::SceneManager::LoadScene(1);
  Frames(1);
  ASSERT_EQ(ScreenShotTaker::Instance(), first);

  // The newcomer does not replace the instance. Its object still exists right after the add, so a
  // Ref can be taken, and is gone after the next frame.
  const Ref<GameObject> second = GameObject::Create("ScreenShot")->AddComponent<ScreenShotTaker>()->gameObject();
  EXPECT_EQ(ScreenShotTaker::Instance(), first);
  Frames(1);
  EXPECT_FALSE(second);

  // Once the instance is gone, the next copy takes its place.
  engine::DestroyImmediate(first->gameObject());
  // The destroyed instance must not block a new one, so this copy is accepted at once.
  auto* third = GameObject::Create("ScreenShot")->AddComponent<ScreenShotTaker>();
  EXPECT_EQ(ScreenShotTaker::Instance(), third);
}

}  // namespace
