/*
 * Loads the run scene through the scene manager and checks what it holds: the session, cameras,
 * bullet pools, layer rules, floor, joystick and the wired mech. The fixture registers templates
 * and scenes, loads the scene and runs one frame, so the tests can go straight to the singletons'
 * Instance() calls. Further frames are stepped by hand wherever a result needs time, such as a
 * falling nuke or an expiring shield. The layout test stands apart from the fixture and reads a
 * bad layout from a temporary resource root.
 */
#include "game/scenes/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UITestHarness.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Bullet.h"
#include "game/actors/CameraManager.h"
#include "game/actors/Game.h"
#include "game/actors/InputController.h"
#include "game/actors/Player.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "game/scenes/AnimatorControllerData.h"
#include "game/actors/VfxBulletCases.h"
#include "game/actors/VfxPools.h"
#include "game/data/Const.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/RunLayout.h"
#include "game/stage/StageManager.h"
#include "tests/game/actors/ActorFixtures.h"

namespace {

using engine::Vector3;

// Gives each test a freshly loaded run scene that has already run one frame.
class GameSceneBuilderTest : public actors_test::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Registration has to come before the load, which asks for the scene by its index.
    game::RegisterAssetTemplates();
    game::RegisterScenes();
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
    Step();
  }
};

TEST_F(GameSceneBuilderTest, TheRunSceneHoldsTheSessionCamerasCanvasAndPools) {
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "game");
  ASSERT_NE(Game::Instance(), nullptr);
  EXPECT_TRUE(Game::Instance()->runLive());
  EXPECT_FALSE(Game::Instance()->targetArrow->activeSelf());

  CameraManager* cameras = CameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->GetCurrentCam(), engine::Camera::main());
  // Exactly the first of the three cameras is switched on, which agrees with the current camera
  // being the main one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cameras->cameras[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i == 0);

  ASSERT_NE(InputController::Instance(), nullptr);
  ASSERT_NE(engine::EventSystem::current(), nullptr);

  BallisticManager* ballistics = BallisticManager::Instance();
  ASSERT_NE(ballistics, nullptr);
  const RunLayout& layout = RunLayout::Shipped();
  EXPECT_EQ(ballistics->pools.size(), 11u);
  for (const auto& [type, pool] : ballistics->pools) {
    SCOPED_TRACE(EnumText::Name(type));
    // at() throws for a bullet type the layout does not list, so a pool without a layout entry
    // fails the test too.
    EXPECT_EQ(static_cast<int>(pool->pool.size()), layout.bullets.at(type).count);
    // The cast is unchecked and relies on these pools holding bullets. Only the first is looked
    // at, as a sample of its pool.
    EXPECT_EQ(static_cast<Bullet*>(pool->pool[0].get())->bType, type);
  }
  EXPECT_NE(VfxMuzzlePool::Instance(), nullptr);
  EXPECT_NE(VfxBulletPool::Instance(), nullptr);
  EXPECT_NE(VfxGrenadePool::Instance(), nullptr);
  EXPECT_NE(VfxBulletCases::Instance(), nullptr);
}

TEST_F(GameSceneBuilderTest, OnlyEnemySideBulletsTakePartInContacts) {
  for (const auto& [type, pool] : BallisticManager::Instance()->pools) {
    SCOPED_TRACE(EnumText::Name(type));
    const engine::Collider* trigger = pool->pool[0]->GetComponent<engine::Collider>();
    if (type == BulletType::BulletPlayer) {
      // The player's bullets carry no collider at all, so they cannot raise contacts; the other
      // kinds carry a trigger.
      EXPECT_EQ(trigger, nullptr);
    } else {
      ASSERT_NE(trigger, nullptr);
      EXPECT_TRUE(trigger->isTrigger());
    }
  }
  // True means the pair of layers is ignored. The player's bullet layer is ignored against all
  // four layers listed, whereas enemy bullets ignore one another but still meet the player and the
  // floor.
  for (int layer : {Const::LAYER_DEFAULT, Const::LAYER_SOLDIER, Const::LAYER_PLAYER, Const::LAYER_OBSTACLE})
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(Const::LAYER_BULLET_PLAYER, layer)) << layer;
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(Const::LAYER_BULLET, Const::LAYER_BULLET));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Const::LAYER_BULLET, Const::LAYER_PLAYER));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Const::LAYER_BULLET, Const::LAYER_FLOOR));
}

TEST_F(GameSceneBuilderTest, TheFloorStopsAFallingNukeAndTheJoystickSteers) {
  Step();  // the offline run starts
  StageManager::Instance()->ToggleGame(false);  // and its stages leave the floor bare
  engine::RaycastHit hit;
  // The ray starts 5 above the floor and is 10 long, so it would reach y = -5 and must cross y =
  // 0. The mask keeps other layers from answering first.
  ASSERT_TRUE(engine::Physics::Raycast({0.f, 5.f, 10.f}, Vector3::down(), hit, 10.f, Const::MASK_FLOOR));
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);

  actors_test::FakeEnemy* bomber = Make<actors_test::FakeEnemy>("Bomber");
  Bullet* nuke = BallisticManager::Instance()->OnShoot(BulletType::Nuke, bomber, {0.f, 25.f, 10.f},
                                                       engine::Quaternion::LookRotation(Vector3::down()),
                                                       {0.f, 0.f, 30.f});  // aimed past the floor
  // Sixty frames must cover the drop from a height of 25. Being inactive alone would not show that
  // the nuke went off, so exploded() is checked as well.
  Step(60);
  EXPECT_FALSE(nuke->active());
  EXPECT_TRUE(nuke->exploded());

  engine::InputInjector input;
  input.Press({540.f, 600.f});
  // The press gets a frame of its own, so that the drag is measured from where the finger went
  // down. The move of 500 is purely sideways and gives full deflection, 1 on the x axis.
  Step();
  input.Move({540.f + 500.f, 600.f});
  Step();
  EXPECT_NEAR(InputController::leftAxis.x, 1.f, 1e-5f);
}

TEST(RunLayoutTest, ABadLayoutIsRefusedWithItsReason) {
  engine::Engine::Reset();
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  const auto root = std::filesystem::path(testing::TempDir()) / ("layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Layouts");
  std::ofstream(root / "Layouts" / "GameScene.json") << R"({"bullets": {"Laser": {"count": 3}}})";
  // The file is written and the root switched before Shipped() is called, so that it reads the bad
  // layout.
  engine::Resources::SetRoot(root);
  engine::LogCapture log;
  const RunLayout& layout = RunLayout::Shipped();
  EXPECT_TRUE(log.Contains("unknown bullet kind Laser", engine::LogLevel::Error));
  // A refused layout comes back empty, not partly filled.
  EXPECT_TRUE(layout.bullets.empty());
  // The root is put back before the folder is deleted, so it does not keep pointing at a removed
  // folder.
  engine::Resources::SetRoot({});
  std::filesystem::remove_all(root);
}

}  // namespace

namespace {

TEST_F(GameSceneBuilderTest, TheRunSceneHoldsTheWiredMechAndTheEnemiesManager) {
  // player() is not declared to return this class, so the cast yields null, and the test stops, if
  // the session holds another kind of player.
  auto* mech = dynamic_cast<Player*>(Game::Instance()->player());
  ASSERT_NE(mech, nullptr);
  EXPECT_EQ(mech->gameObject().layer(), Const::LAYER_PLAYER);
  ASSERT_NE(mech->controller, nullptr);
  EXPECT_FALSE(mech->controller->fixedTimeStep());  // one controller update per frame
  Step();
  EXPECT_TRUE(mech->hasState());
  EXPECT_EQ(mech->currentState<Player::PlayerStates>(), Player::PlayerStates::Idle);
  EXPECT_NE(mech->GetComponent<engine::CapsuleCollider>(), nullptr);
  ASSERT_NE(mech->weapon, nullptr);
  EXPECT_TRUE(mech->weapon->isPlayer());
  // The weapon must point back at the very mech that carries it, not just at some shooter.
  EXPECT_EQ(mech->weapon->shooter.get(), mech);
  EXPECT_NE(mech->weapon->muzzlePivot, nullptr);
  EXPECT_NE(mech->weapon->casesVfxTransform, nullptr);
  EXPECT_TRUE(mech->playerBase->activeSelf());
  EXPECT_NE(mech->playerPointer, nullptr);
  ASSERT_NE(mech->animator, nullptr);
  EXPECT_TRUE(mech->animator->isInitialized());
  EXPECT_NE(mech->meleeCollider, nullptr);
  EXPECT_EQ(mech->hp(), mech->maxHp());
  EXPECT_NE(EnemiesManager::Instance(), nullptr);

  mech->EquipShield(1.f);
  ASSERT_NE(mech->shieldGO, nullptr);
  EXPECT_TRUE(mech->shieldGO->activeInHierarchy());
  mech->ShowHealthVfx();
  ASSERT_NE(mech->vfxHealthGO, nullptr);
  // As a child of the mech's transform, the effect moves along with the mech.
  EXPECT_EQ(mech->vfxHealthGO->transform().parent(), &mech->transform());
  // Seventy frames must outlast the duration of 1 given to EquipShield, after which the shield has
  // to switch itself off.
  Step(70);
  EXPECT_FALSE(mech->shieldEnabled);
}

// Records the punch clip's events, as the mech's own methods receive them.
class PunchEvents : public engine::Behaviour {
 public:
  // Kept in order of arrival, so a test can check the sequence and spot a repeated event as well
  // as a missing one.
  std::vector<std::string> calls;
  void Awake() override {
    // The clip's events are matched by name, so these strings must equal the names stored in the
    // clip.
    RegisterMethod("OnStartMelee", [this] { calls.push_back("start"); });
    RegisterMethod("OnEndMelee", [this] { calls.push_back("end"); });
  }
};

TEST_F(GameSceneBuilderTest, TheMechsPunchClipRaisesItsStartAndEndEvents) {
  const auto* data = engine::Resources::Load<AnimatorControllerData>("Animators/Mech");
  ASSERT_NE(data, nullptr);
  engine::GameObject* go = engine::GameObject::Create("Model");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(data->controller());
  // The recorder sits on the same object as the animator, where the clip's events are delivered.
  auto* events = go->AddComponent<PunchEvents>();
  animator->SetBool("punching", true);
  Step(1, 0.1f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Punch"));
  // With frames of 0.1, four frames have now passed and only the start event may have arrived.
  // Three more bring the total to 0.7, by which time the end event must have followed, once.
  Step(3, 0.1f);
  EXPECT_EQ(events->calls, std::vector<std::string>{"start"});
  Step(3, 0.1f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"start", "end"}));
  // The punch is switched off first, so that the death trigger is the only request left when the
  // next frame picks a state.
  animator->SetBool("punching", false);
  animator->SetTrigger("death");
  Step(1, 0.1f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
}

}  // namespace
