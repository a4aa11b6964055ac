/*
 * Builds the regular enemies out of components and registers them as templates. Body makes the
 * common root, and small helpers add navigation, a gun, an aiming line or a wreck as the kind
 * needs. Each Build function combines these, adds the enemy's component and links the parts to its
 * fields. Art is copied from the layout at registration, while curves and animator controllers are
 * looked up when a builder runs.
 */
#include "game/scenes/EnemyTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "game/actors/ParticleCollider.h"
#include "game/actors/TurretAnim.h"
#include "game/actors/Weapon.h"
#include "game/actors/enemies/Bee.h"
#include "game/actors/enemies/Drone.h"
#include "game/actors/enemies/FlyingMelee.h"
#include "game/actors/enemies/Jumper.h"
#include "game/actors/enemies/Melee.h"
#include "game/actors/enemies/PathFinder.h"
#include "game/actors/enemies/Soldier.h"
#include "game/actors/enemies/Turret.h"
#include "game/actors/enemies/TurretRadar.h"
#include "game/data/Const.h"
#include "game/scenes/AnimatorControllerData.h"
#include "game/scenes/EnemyLayout.h"
#include "game/scenes/StandInLook.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
using Art = EnemyLayout::Art;

// Shared by the registration and by the radar's builder, so that the two cannot drift apart.
constexpr const char* kRadarWreck = "_Enemy_TurretRadar_Wreck";
constexpr float kAimLength = 30.f;

// A null parent makes a root object.
GameObject* Node(const std::string& name, GameObject* parent) {
  return GameObject::Create(name, parent ? &parent->transform() : nullptr);
}

// The root of a kind: its layer, the contact box around the body, the animator and the body's
// stand-in model (lifted off the floor for the flying kinds).
GameObject* Body(const char* name, const Art& art, int layer, PrimitiveType shape, const char* animatorName) {
  // The object's name and the controller's name are separate parameters because the soldier
  // variants share one controller.
  GameObject* root = GameObject::Create(name);
  root->set_layer(layer);
  // The middle of the body, measured from the floor. With a height of 1.8 and a lift of 1 it is
  // 1.9, and the box spans 1 to 2.8. The model gets the same centre, so look and contact box
  // coincide.
  const Vector3 centre{0.f, art.lift + art.size.y * 0.5f, 0.f};
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->set_center(centre);
  box->set_size(art.size);
  box->set_isTrigger(true);
  auto* animator = root->AddComponent<engine::Animator>();
  // Without controller data the enemy is still built, with no controller on its animator.
  if (const auto* data = engine::Resources::Load<AnimatorControllerData>(std::string("Animators/") + animatorName))
    animator->set_runtimeAnimatorController(data->controller());
  GameObject* model = Node("Model", root);
  model->transform().set_localPosition(centre);
  Look(model, shape, art.size, art.body);
  return root;
}

// Works only on roots made by Body, which creates the child named "Model"; the result of Find is
// used without a null check.
GameObject* ModelOf(GameObject* root) { return &root->transform().Find("Model")->gameObject(); }

// The navigation follower of a walking (or hovering) kind; its enemy switches it on.
void Walks(GameObject* root) {
  root->AddComponent<engine::NavMeshAgent>()->set_radius(0.4f);
  // Starts disabled, so that a newly built enemy does not begin to follow a path by itself.
  root->AddComponent<PathFinder>()->set_enabled(false);
}

// Makes a gun at the art's gunAt, with its muzzle as a child so that the two move together. The
// caller has to store the returned weapon in the enemy.
Weapon* Gun(GameObject* root, const Art& art, Vector3 barrel) {
  GameObject* gun = Node("Weapon", root);
  gun->transform().set_localPosition(art.gunAt);
  Look(gun, PrimitiveType::Cube, barrel, art.detail);
  Weapon* weapon = gun->AddComponent<Weapon>();
  GameObject* muzzle = Node("Muzzle", gun);
  // Half the barrel plus 0.1 puts the muzzle just beyond its tip: a barrel 0.6 long gives 0.4.
  muzzle->transform().set_localPosition({0.f, 0.f, barrel.z * 0.5f + 0.1f});
  weapon->muzzlePivot = &muzzle->transform();
  return weapon;
}

// The aiming line: 30 units long at scale 1, shortened by the enemy to the first wall.
GameObject* AimLine(GameObject* root, const Art& art) {
  GameObject* indicator = Node("AimIndicator", root);
  indicator->transform().set_localPosition({0.f, art.gunAt.y, 0.f});
  GameObject* line = Node("Line", indicator);
  // Moved forward by half its length, the line starts at the indicator's origin. Scaling the
  // indicator along z therefore pulls in the far end alone: at 0.5 it reaches 15 units.
  line->transform().set_localPosition({0.f, 0.f, kAimLength * 0.5f});
  engine::Color color = art.detail;
  color.a = 0.6f;
  Look(line, PrimitiveType::Cube, {0.05f, 0.02f, kAimLength}, color);
  // Hidden until the enemy aims.
  indicator->SetActive(false);
  return indicator;
}

// The common base of the four soldier kinds: body, navigation and the Soldier component. What
// tells them apart is which of its attack fields the caller fills.
Soldier* BuildSoldierBody(const char* name, const Art& art) {
  GameObject* root = Body(name, art, Const::LAYER_SOLDIER, PrimitiveType::Capsule, "Soldier");
  Walks(root);
  return root->AddComponent<Soldier>();
}

GameObject* BuildRifleman(const Art& art) {
  Soldier* soldier = BuildSoldierBody("Soldier", art);
  soldier->weapon = Gun(&soldier->gameObject(), art, {0.12f, 0.12f, 0.6f});
  soldier->aimIndicator = AimLine(&soldier->gameObject(), art);
  return &soldier->gameObject();
}

// A soldier whose attack is a particle jet in place of a gun. The ParticleCollider sits on the
// same object as the particle system and is handed to the soldier as flameVfx.
GameObject* BuildFlamer(const Art& art) {
  Soldier* soldier = BuildSoldierBody("SoldierFlamer", art);
  GameObject* jet = Node("Flame", &soldier->gameObject());
  jet->transform().set_localPosition(art.gunAt);
  auto* ps = jet->AddComponent<engine::ParticleSystem>();
  // The jet stays off until it is started, and then loops until it is stopped.
  ps->main().playOnAwake = false;
  ps->main().loop = true;
  // Lifetime times speed sets the reach: 0.5 s at 7 units per second is 3.5 units. At 30 particles
  // per second about 15 are in the air at once.
  ps->main().startLifetime = 0.5f;
  ps->main().startSpeed = 7.f;
  ps->main().startSize = 0.3f;
  ps->main().startColor = art.detail;
  ps->emission().rateOverTime = 30.f;
  ps->shape().shapeType = engine::ParticleSystemShapeType::Cone;
  ps->shape().angle = 10.f;
  auto* flame = jet->AddComponent<ParticleCollider>();
  flame->ps = ps;
  soldier->flameVfx = flame;
  return &soldier->gameObject();
}

// Sets no weapon, flame or melee collider, so the soldier's fields for these keep their defaults.
GameObject* BuildGrenadier(const Art& art) { return &BuildSoldierBody("SoldierGrenade", art)->gameObject(); }

GameObject* BuildBrawler(const Art& art) {
  Soldier* soldier = BuildSoldierBody("SoldierMelee", art);
  GameObject* fist = Node("Fist", &soldier->gameObject());
  // The fist has a layer of its own, apart from the body's, so collisions can tell a punch from
  // the soldier.
  fist->set_layer(Const::LAYER_HELPERS);
  fist->transform().set_localPosition({0.f, art.gunAt.y, art.gunAt.z});
  auto* sphere = fist->AddComponent<engine::SphereCollider>();
  // With the default gunAt, 0.5 ahead of the root, this radius carries the punch 1 unit forward.
  sphere->set_radius(0.5f);
  sphere->set_isTrigger(true);
  soldier->meleeCollider = sphere;
  return &soldier->gameObject();
}

// Flies, yet still uses the navigation agent to find its way; the layout's lift raises the body
// while the root stays at floor level.
GameObject* BuildDrone(const Art& art) {
  GameObject* root = Body("Drone", art, Const::LAYER_SOLDIER, PrimitiveType::Sphere, "Drone");
  Walks(root);
  auto* drone = root->AddComponent<Drone>();
  drone->isFlying = true;
  drone->weapon = Gun(root, art, {0.1f, 0.1f, 0.5f});
  return root;
}

GameObject* BuildMelee(const Art& art) {
  GameObject* root = Body("Melee", art, Const::LAYER_MELEE, PrimitiveType::Capsule, "Melee");
  Walks(root);
  root->AddComponent<Melee>();
  return root;
}

// Gets no navigation agent or path finder, unlike the Drone, so its movement is left to its own
// component.
GameObject* BuildFlyingMelee(const Art& art) {
  GameObject* root = Body("FlyingMelee", art, Const::LAYER_MELEE, PrimitiveType::Sphere, "FlyingMelee");
  root->AddComponent<FlyingMelee>()->isFlying = true;
  return root;
}

GameObject* BuildBee(const Art& art) {
  GameObject* root = Body("Bee", art, Const::LAYER_MELEE, PrimitiveType::Sphere, "Bee");
  auto* bee = root->AddComponent<Bee>();
  bee->isFlying = true;
  // The component's own curve is passed as the fallback, so a missing asset leaves it unchanged.
  bee->speedCurve = EnemyCurves::Load("Bee", "speedCurve", bee->speedCurve);
  return root;
}

GameObject* BuildJumper(const Art& art) {
  GameObject* root = Body("Jumper", art, Const::LAYER_MELEE, PrimitiveType::Cube, "Jumper");
  auto* jumper = root->AddComponent<Jumper>();
  jumper->jumpCurve = EnemyCurves::Load("Jumper", "jumpCurve", jumper->jumpCurve);
  return root;
}

// A flat wreck in the detail colour, hidden until the turret dies.
GameObject* Wreck(GameObject* root, const Art& art) {
  GameObject* wreck = Node("Wreck", root);
  // Half of the 0.3 thickness, so that the slab lies on the floor.
  wreck->transform().set_localPosition({0.f, 0.15f, 0.f});
  Look(wreck, PrimitiveType::Cube, {art.size.x, 0.3f, art.size.z}, art.detail);
  wreck->SetActive(false);
  return wreck;
}

// The gun gets a TurretAnim that is given the gun's own transform, so the recoil moves the weapon
// and not the turret's root. The root keeps the contact box and the Turret component.
GameObject* BuildTurret(const Art& art) {
  GameObject* root = Body("Turret", art, Const::LAYER_TURRET, PrimitiveType::Cube, "Turret");
  Weapon* weapon = Gun(root, art, {0.25f, 0.25f, 0.9f});
  auto* recoil = weapon->gameObject().AddComponent<TurretAnim>();
  recoil->turret = &weapon->transform();
  recoil->shootCurve = EnemyCurves::Load("Turret", "shootCurve", recoil->shootCurve);
  auto* turret = root->AddComponent<Turret>();
  turret->isStatic = true;
  turret->weapon = weapon;
  // The model and the wreck are separate children, so that one can be swapped for the other
  // without touching the root or its collider.
  turret->aliveGO = ModelOf(root);
  turret->deathGO = Wreck(root, art);
  return root;
}

GameObject* BuildTurretRadar(const Art& art) {
  GameObject* root = Body("TurretRadar", art, Const::LAYER_TURRET, PrimitiveType::Cylinder, "TurretRadar");
  auto* radar = root->AddComponent<TurretRadar>();
  radar->isStatic = true;
  radar->aliveGO = ModelOf(root);
  radar->deathGO = Wreck(root, art);
  // Looked up by name when the radar is built, so the smoke template must be registered by then.
  radar->deathPrefab = engine::Resources::LoadTemplate(kRadarWreck);
  return root;
}

// Smoke rising from a dead radar for a moment; the radar destroys it.
GameObject* BuildRadarWreck(const Art& art) {
  GameObject* root = GameObject::Create("RadarSmoke");
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  ps->main().playOnAwake = true;
  ps->main().loop = false;
  ps->main().duration = 1.f;
  ps->main().startLifetime = 1.f;
  ps->main().startSpeed = 1.5f;
  ps->main().startSize = 0.4f;
  ps->main().startColor = art.detail;
  // No steady emission: a single burst of 12 particles at time 0 makes the whole puff. They live 1
  // s at a speed of 1.5, so they travel about 1.5 units.
  ps->emission().rateOverTime = 0.f;
  ps->emission().bursts = {{0.f, 12}};
  return root;
}

// Copies the art out of the layout, so the stored builder holds no reference to an asset that may
// be unloaded. A name the layout lacks is still registered, with the default art and an error from
// Of.
template <class Build>
void Register(const EnemyLayout& layout, const char* name, Build build) {
  const Art art = layout.Of(name);
  engine::Resources::RegisterTemplate(name, [art, build] { return build(art); });
}

}  // namespace

// The smoke borrows the radar's art, since its colour is the radar's detail colour. It is
// registered first, so that the radar's builder can find it by name.
void RegisterEnemyTemplates(const EnemyLayout& layout) {
  const Art radar = layout.Of("_Enemy_TurretRadar");
  engine::Resources::RegisterTemplate(kRadarWreck, [radar] { return BuildRadarWreck(radar); });
  Register(layout, "_Enemy_Soldier", BuildRifleman);
  Register(layout, "_Enemy_SoldierFlamer", BuildFlamer);
  Register(layout, "_Enemy_SoldierGrenade", BuildGrenadier);
  Register(layout, "_Enemy_SoldierMelee", BuildBrawler);
  Register(layout, "_Enemy_Drone", BuildDrone);
  Register(layout, "_Enemy_Melee", BuildMelee);
  Register(layout, "_Enemy_FlyingMelee", BuildFlyingMelee);
  Register(layout, "_Enemy_Bee", BuildBee);
  Register(layout, "_Enemy_Jumper", BuildJumper);
  Register(layout, "_Enemy_Turret", BuildTurret);
  Register(layout, "_Enemy_TurretRadar", BuildTurretRadar);
}

// The plain form for callers without a layout of their own. If the shipped one does not load, its
// map is empty and the kinds get the default art.
void RegisterEnemyTemplates() { RegisterEnemyTemplates(EnemyLayout::Shipped()); }

}  // namespace game
