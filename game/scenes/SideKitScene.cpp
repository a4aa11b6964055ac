/*
 * Assembles a small side-view scene in code, from colliders, simple shapes and the kit's own
 * components. The bullet and cartridge builders are registered as resource templates first,
 * because the character and the gun load them by key while they are being built. After that come
 * the static blocks, the character, the gun, the explosion and the camera, each as root objects
 * placed in world space. Movement runs along x, and the camera looks at it from negative z.
 */
#include "game/scenes/SideKitScene.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/AnimatorControllerData.h"
#include "game/scenes/StandInLook.h"
#include "game/sidekit/FP_Shooting.h"
#include "game/sidekit/PlayerActions.h"
#include "game/sidekit/PlayerAnimations.h"
#include "game/sidekit/PlayerInputs.h"
#include "game/sidekit/PlayerMove.h"
#include "game/sidekit/ResetExplosion.h"
#include "game/sidekit/SimpleBullet.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

constexpr Color kGround{0.35f, 0.3f, 0.25f, 1.f};
constexpr Color kCeiling{0.45f, 0.45f, 0.5f, 1.f};
constexpr Color kBody{0.3f, 0.55f, 0.85f, 1.f};
constexpr Color kBullet{1.f, 0.85f, 0.3f, 1.f};
constexpr Color kGun{0.25f, 0.25f, 0.25f, 1.f};
constexpr Color kCartridge{0.85f, 0.7f, 0.3f, 1.f};
constexpr Color kBlast{1.f, 0.5f, 0.1f, 1.f};

constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 1.4f;

// Where the six aim points sit on the model facing +x, and how far each turns up (degrees).
struct AimPoint {
  const char* name;
  Vector3 position;
  float pitch;
};
// The order matters: entry i becomes PlayerActions::Origin[i]. The array takes its size from
// PlayerActions, so an entry too many does not compile, while a missing one would leave a null
// name.
constexpr std::array<AimPoint, RunAndGunCharacter::PlayerActions::kAimPoints> kAimPoints{{
    {"AimUp", {0.1f, 1.5f, 0.f}, 90.f},
    {"AimUpForward", {0.4f, 1.25f, 0.f}, 45.f},
    {"AimForward", {0.5f, 0.95f, 0.f}, 0.f},
    {"AimCrouch", {0.5f, 0.45f, 0.f}, 0.f},
    {"AimDownForward", {0.4f, 0.5f, 0.f}, -45.f},
    {"AimDown", {0.1f, 0.f, 0.f}, -90.f},
}};

GameObject* Node(const char* name, Vector3 position, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->transform().set_localPosition(position);
  return go;
}

// The collider and the visible cube get the same size, so the block ends where it appears to end.
void Block(const char* name, Vector3 center, Vector3 size, Color color) {
  GameObject* go = Node(name, center);
  go->AddComponent<engine::BoxCollider>()->set_size(size);
  Look(go, PrimitiveType::Cube, size, color);
}

GameObject* BuildBullet() {
  GameObject* go = GameObject::Create("Bullet");
  auto* body = go->AddComponent<engine::Rigidbody>();
  // Without gravity the bullet does not drop in flight, and as a trigger it reports contacts
  // without pushing what it touches.
  body->set_useGravity(false);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->set_radius(0.12f);
  sphere->set_isTrigger(true);
  // The shape is sized by diameter: 0.24 is twice the collider's radius of 0.12.
  Look(go, PrimitiveType::Sphere, Vector3::one() * 0.24f, kBullet);
  auto* bullet = go->AddComponent<RunAndGunCharacter::SimpleBullet>();
  bullet->Speed = 14.f;
  bullet->LifeTime = 1.2f;
  return go;
}

GameObject* BuildCartridge() {
  GameObject* go = GameObject::Create("Cartridge");
  go->AddComponent<engine::Rigidbody>();
  Look(go, PrimitiveType::Cube, {0.08f, 0.16f, 0.08f}, kCartridge);
  return go;
}

void PlaceAimPoints(RunAndGunCharacter::PlayerActions& actions, GameObject* model) {
  for (std::size_t i = 0; i < kAimPoints.size(); ++i) {
    // The points are children of the model, so they move and turn with it. The pitch is a rotation
    // about z, which tilts the model's +x direction up for positive angles and down for negative
    // ones.
    GameObject* point = Node(kAimPoints[i].name, kAimPoints[i].position, model);
    point->transform().set_localEulerAngles({0.f, 0.f, kAimPoints[i].pitch});
    actions.Origin[i] = &point->transform();
  }
}

void BuildCharacter() {
  // The ground's top is at y = 0 (centre -0.5, height 1), so the character starts 0.05 above it
  // rather than inside it.
  GameObject* go = Node("Character", {0.f, 0.05f, 0.f});
  auto* controller = go->AddComponent<engine::CharacterController>();
  controller->set_radius(kBodyRadius);
  controller->set_height(kBodyHeight);
  go->AddComponent<RunAndGunCharacter::PlayerInputs>();
  go->AddComponent<RunAndGunCharacter::PlayerMove>();
  auto* actions = go->AddComponent<RunAndGunCharacter::PlayerActions>();
  actions->BulletObject = engine::Resources::LoadTemplate(kSideKitBullet);
  auto* animations = go->AddComponent<RunAndGunCharacter::PlayerAnimations>();
  // The centre comes from the animations component, which therefore has to be added before this
  // line.
  controller->set_center(animations->centerController);

  GameObject* model = Node("Model", Vector3::zero(), go);
  // The capsule is as wide as the controller, 2 × 0.35 = 0.7. Raising its centre by half the
  // height, 0.7, puts its foot at the model's origin.
  Look(model, PrimitiveType::Capsule, {kBodyRadius * 2.f, kBodyHeight, 0.f}, kBody)
      ->set_center({0.f, kBodyHeight * 0.5f, 0.f});
  auto* animator = model->AddComponent<engine::Animator>();
  // If the data does not load, the character is still built, only without an animator controller.
  if (const auto* data = engine::Resources::Load<AnimatorControllerData>("Animators/SideKitCharacter"))
    animator->set_runtimeAnimatorController(data->controller());
  animations->Model = &model->transform();
  animations->Anim = animator;
  PlaceAimPoints(*actions, model);
}

void BuildGun() {
  GameObject* gun = Node("Gun", {-6.f, 1.2f, 0.f});
  Look(gun, PrimitiveType::Cube, {0.6f, 0.2f, 0.2f}, kGun);
  GameObject* spawn = Node("CartridgeSpawn", {0.f, 0.2f, 0.f}, gun);
  auto* shooting = gun->AddComponent<FP_Shooting>();
  shooting->SpawnPositionCar = spawn;
  shooting->Cardridge = engine::Resources::LoadTemplate(kSideKitCartridge);
}

void BuildExplosion() {
  GameObject* go = Node("Explosion", {9.f, 0.6f, 0.f});
  auto* particles = go->AddComponent<engine::ParticleSystem>();
  auto& main = particles->main();
  main.loop = false;
  main.playOnAwake = false;
  main.duration = 0.5f;
  main.startLifetime = 0.8f;
  main.startSpeed = 3.f;
  main.startSize = 0.3f;
  main.startColor = kBlast;
  // Continuous emission is off, so a play consists of the single burst of 16 particles at time 0.
  // With loop and playOnAwake off as well, the system neither starts nor repeats by itself.
  particles->emission().rateOverTime = 0.f;
  particles->emission().bursts = {{0.f, 16}};
  particles->shape().shapeType = engine::ParticleSystemShapeType::Sphere;
  Node("ExplosionLoop", Vector3::zero())->AddComponent<ResetExplosion>();
}

void BuildCamera() {
  GameObject* go = Node("Main Camera", {0.f, 2.5f, -14.f});
  go->set_tag("MainCamera");
  go->AddComponent<engine::Camera>();
}

}  // namespace

void BuildSideKitScene(engine::Scene&) {
  engine::Resources::RegisterTemplate(kSideKitBullet, BuildBullet);
  engine::Resources::RegisterTemplate(kSideKitCartridge, BuildCartridge);
  Block("Ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 4.f}, kGround);
  // The underside is at 2.4 - 0.2 = 2.2, over x from 4.5 to 7.5. A character 1.4 tall can walk
  // beneath it and has about 0.8 of room to jump.
  Block("Ceiling", {6.f, 2.4f, 0.f}, {3.f, 0.4f, 4.f}, kCeiling);
  BuildCharacter();
  BuildGun();
  BuildExplosion();
  BuildCamera();
}

}  // namespace game
