/*
 * Assembles the scene of a run from code: session, mech, enemies' manager, cameras, canvas,
 * bullets, effects, floor and stage flow, with positions, colours and counts taken from the
 * layouts. BuildGameScene at the end fixes the order, since templates have to be registered before
 * they are loaded and later steps take objects made by earlier ones. Pieces whose components
 * depend on children or fields are built under an inactive root that is activated as the last
 * step. The small helpers at the top create the shapes, particles, cameras and widgets that the
 * pieces share.
 */
#include "game/scenes/GameSceneBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SuperCharacterController.h"
#include "engine/render/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/Bullet.h"
#include "game/actors/BulletNuke.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraManager.h"
#include "game/actors/CameraShakeApply.h"
#include "game/actors/Game.h"
#include "game/actors/InputController.h"
#include "game/actors/Player.h"
#include "game/actors/Weapon.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/VfxBulletCases.h"
#include "game/actors/VfxPoolItem.h"
#include "game/actors/VfxPools.h"
#include "game/data/Const.h"
#include "game/foundation/EnumText.h"
#include "game/scenes/AnimatorControllerData.h"
#include "game/scenes/BossLayout.h"
#include "game/scenes/BossTemplates.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/HazardTemplates.h"
#include "game/scenes/HudTemplates.h"
#include "game/scenes/PopupTemplates.h"
#include "game/scenes/RunLayout.h"
#include "game/scenes/StageFlowBuilder.h"
#include "game/scenes/StagePoolsLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// A root that stays inactive until its piece is complete, so that its components wake with their
// fields set and their children in place also when a piece is built outside a scene load.
GameObject* Root(const std::string& name) {
  // Whoever calls this has to activate the root again once the piece is finished; until then its
  // components do not wake.
  GameObject* root = GameObject::Create(name);
  root->SetActive(false);
  return root;
}

// A null parent puts the object at the top level of the scene.
GameObject* Child(const std::string& name, GameObject* parent) {
  return GameObject::Create(name, parent ? &parent->transform() : nullptr);
}

// Sets the world position and rotation, so a placement does not depend on where the parent stands.
void Place(GameObject* go, const RunLayout::Placement& placement) {
  go->transform().SetPositionAndRotation(placement.position, engine::Quaternion::Euler(placement.euler));
}

// Sets both the radius and a box size of twice that radius, so one number fits round shapes and
// cubes: 0.12 gives a cube with edges of 0.24. The renderer is returned so that callers can change
// the height afterwards.
engine::ShapeRenderer* Shape(GameObject* go, engine::PrimitiveType type, float radius, engine::Color color) {
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->set_shape(type);
  shape->set_radius(radius);
  shape->set_size({radius * 2.f, radius * 2.f, radius * 2.f});
  shape->set_color(color);
  return shape;
}

// A one-shot burst of `count` particles, played by its owner.
engine::ParticleSystem* Burst(GameObject* go, int count, float lifetime, engine::Color color) {
  // The emission rate is zero, so everything comes from the single burst at time 0, and nothing
  // plays until the owner asks. Callers that want a steady stream pass a count of 0 or keep the
  // burst, then turn on looping and set a rate.
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main().playOnAwake = false;
  ps->main().loop = false;
  ps->main().duration = lifetime;
  ps->main().startLifetime = lifetime;
  ps->main().startSpeed = 2.f;
  ps->main().startSize = 0.2f;
  ps->main().startColor = color;
  ps->emission().rateOverTime = 0.f;
  ps->emission().bursts = {{0.f, count}};
  ps->shape().shapeType = engine::ParticleSystemShapeType::Sphere;
  ps->shape().radius = 0.1f;
  return ps;
}

// One pooled stand-in bullet: a trigger sphere, its art, a trail, and for napalm its fire. The
// mech's bullets find their hits by segment casts alone, so they carry no collider.
void BuildBullet(BulletType type, const RunLayout::BulletArt& art, const RunLayout& layout, GameObject* pool) {
  // Each bullet is a child of its pool's object and is built while the ballistics root is still
  // inactive.
  GameObject* go = Child(EnumText::Name(type), pool);
  if (type != BulletType::BulletPlayer) {
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->set_radius(art.radius);
    trigger->set_isTrigger(true);
  }
  // The nuke needs its own subclass; the rest of the function works through the base pointer and
  // treats both alike.
  Bullet* bullet = type == BulletType::Nuke ? go->AddComponent<BulletNuke>() : go->AddComponent<Bullet>();
  bullet->bType = type;
  // The look sits on a child of its own, so it can be hidden or turned through bullet->art while
  // the bullet's collider and trail stay as they are.
  GameObject* look = Child("Art", go);
  Shape(look, type == BulletType::Missile ? engine::PrimitiveType::Capsule : engine::PrimitiveType::Sphere,
        art.radius, art.color);
  bullet->art = look;
  if (art.trail) {
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->set_time(0.15f);
    // The trail starts at three quarters of the bullet's diameter and tapers to nothing: a radius
    // of 0.2 gives a start width of 0.3.
    trail->set_startWidth(art.radius * 1.5f);
    trail->set_endWidth(0.f);
    trail->set_startColor(art.color);
    bullet->trailRenderer = trail;
  }
  if (type == BulletType::NapalmGrenade) {
    // Starts from an empty burst and turns it into a steady fire. At 20 particles a second, each
    // living 0.6 seconds, about 12 burn at a time. It does not play on awake, so the bullet has to
    // start it through vfx.
    engine::ParticleSystem* fire = Burst(Child("Fire", go), 0, 0.6f, layout.napalmColor);
    fire->main().loop = true;
    fire->emission().rateOverTime = 20.f;
    fire->emission().bursts.clear();
    bullet->vfx = fire;
  }
}

template <class Pool>
void BuildEffectPool(const char* name, const RunLayout::EffectArt& art, GameObject* parent) {
  GameObject* root = Child(name, parent);
  // The pool component comes before its items, which works because the parent is inactive: it
  // wakes only after the loop below has added the children.
  root->AddComponent<Pool>();
  for (int i = 0; i < art.count; ++i) {
    GameObject* go = Child("Vfx", root);
    auto* item = go->AddComponent<VfxPoolItem>();
    // The item's lifetime is the same number as the particles' own, so an effect is not taken back
    // while its particles are still alive.
    item->lifetime = art.lifetime;
    item->particles = Burst(go, art.particles, art.lifetime, art.color);
  }
}

// Gives each camera the same field of view argument and its own shaker, so a shake works with
// whichever camera is active.
GameObject* BuildCamera(const char* name, const RunLayout::Placement& placement, float fov, GameObject* parent) {
  GameObject* go = Child(name, parent);
  go->set_tag("MainCamera");  // only the enabled one is active
  Place(go, placement);
  go->AddComponent<engine::Camera>()->set_fieldOfView(fov);
  go->AddComponent<engine::CameraShaker>();
  go->AddComponent<CameraShakeApply>();
  return go;
}

engine::RectTransform* Widget(const char* name, engine::Transform& parent, engine::Vector2 anchor, float size) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, &parent);
  // Both anchors are the same point, so the size set below is the widget's real size and does not
  // stretch with the parent.
  rt->set_anchorMin(anchor);
  rt->set_anchorMax(anchor);
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta({size, size});
  rt->set_anchoredPosition({0.f, 0.f});
  return rt;
}

engine::Image* JoystickImage(engine::RectTransform* rt, engine::Color color) {
  auto* image = rt->gameObject().AddComponent<engine::Image>();
  image->set_color(color);
  image->set_raycastTarget(false);  // the joystick never counts as UI under a finger
  return image;
}

// A looping effect with a translucent shell, restarted by deactivating and activating it.
GameObject* EffectShell(const char* name, float radius, engine::Color color) {
  // Only the sphere gets the reduced alpha; the particles keep the colour as passed in. Unlike the
  // owner-played bursts, this one starts by itself whenever its object becomes active. At 12 a
  // second with a life of 0.5 seconds, about 6 particles are alive besides the burst's 8.
  GameObject* go = GameObject::Create(name);
  engine::Color shell = color;
  shell.a = 0.35f;
  Shape(go, engine::PrimitiveType::Sphere, radius, shell);
  engine::ParticleSystem* ps = Burst(go, 8, 0.5f, color);
  ps->main().playOnAwake = true;
  ps->main().loop = true;
  ps->emission().rateOverTime = 12.f;
  return go;
}

// The mech's body: narrower than a tile.
constexpr float kMechRadius = 0.45f;

}  // namespace

// Registers the three effects that go with the mech. This has to run before BuildMech, which loads
// the health effect, and before the session receives its shield and freeze templates.
void RegisterMechTemplates(const RunLayout& layout) {
  // The art is copied and then captured by value, so the factories stay valid however late they
  // run, even when the layout passed in no longer exists.
  const RunLayout::MechArt art = layout.mech;
  engine::Resources::RegisterTemplate(kHealthVfx, [art] {
    GameObject* go = GameObject::Create("VfxHealth");
    // The heal effect has no owner that plays it, so it is switched to play as soon as it is
    // created.
    Burst(go, 16, 0.8f, art.heal)->main().playOnAwake = true;
    return go;
  });
  engine::Resources::RegisterTemplate(kShieldVfx, [art] {
    GameObject* go = EffectShell("Shield", 1.3f, art.shield);
    // Lifted by 1 to the middle of the mech, which is 2 high: with a radius of 1.3 the shell
    // reaches from -0.3 to 2.3 and encloses the body.
    go->transform().set_localPosition({0.f, 1.f, 0.f});
    return go;
  });
  engine::Resources::RegisterTemplate(kFreezeVfx, [art] { return EffectShell("Freeze", 0.8f, art.freeze); });
}

// Builds the player's object with its body, model, weapon and ground marks and returns its Player
// component. RegisterMechTemplates must have run before. Offsets on the model's children count
// from the model's centre, which is 1 above the ground.
Player* BuildMech(const RunLayout& layout) {
  const RunLayout::MechArt& art = layout.mech;
  GameObject* go = Root("Player");
  go->set_layer(Const::LAYER_PLAYER);
  go->set_tag("Player");
  auto* controller = go->AddComponent<engine::SuperCharacterController>();
  // Walls, water and floor block the mech. Other layers do not push the controller and have to be
  // noticed through the colliders below.
  controller->set_collisionMask(Const::MASK_OBSTACLE | Const::MASK_OBSTACLE_WATER | Const::MASK_FLOOR);
  // Narrower than a tile, so that it passes a gap of one tile between walls: the controller
  // pushes its own capsule out of them, the collider is what bullets and triggers meet.
  controller->set_center({0.f, 1.f, 0.f});
  // A radius of 0.45 makes the body 0.9 wide. The controller and the capsule collider share the
  // constant, so what walls stop and what bullets hit stay the same shape.
  controller->set_radius(kMechRadius);
  controller->set_height(2.f);
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  // Centre and height are read back from the controller, so those numbers are written once.
  capsule->set_center(controller->center());
  capsule->set_radius(kMechRadius);
  capsule->set_height(controller->height());
  // A wider sensing zone around the body: 0.6 against the capsule's 0.45, so things within 0.15 of
  // its side are noticed before they touch it.
  auto* trigger = go->AddComponent<engine::SphereCollider>();
  trigger->set_center({0.f, 1.f, 0.f});
  trigger->set_radius(0.6f);
  trigger->set_isTrigger(true);
  auto* animator = go->AddComponent<engine::Animator>();
  // Without the animation data the mech is still built; its animator then simply has no
  // controller.
  if (const auto* data = engine::Resources::Load<AnimatorControllerData>("Animators/Mech"))
    animator->set_runtimeAnimatorController(data->controller());
  Player* mech = go->AddComponent<Player>();
  mech->animator = animator;
  mech->vfxHealthPrefab = engine::Resources::LoadTemplate(kHealthVfx);

  // The visible body is a child, so it can be moved or animated without shifting the colliders on
  // the root.
  GameObject* model = Child("Model", go);
  Shape(model, engine::PrimitiveType::Capsule, 0.5f, art.body)->set_height(2.f);
  model->transform().set_localPosition({0.f, 1.f, 0.f});
  mech->AnimatedMesh = &model->transform();
  GameObject* fist = Child("Fist", model);
  fist->set_layer(Const::LAYER_HELPERS);
  // Half a unit below the model's centre, so 0.5 above the ground, and 0.9 in front, well clear of
  // the body's radius.
  fist->transform().set_localPosition({0.f, -0.5f, 0.9f});
  mech->meleeCollider = fist->AddComponent<engine::SphereCollider>();
  // The fist is a trigger on the helpers layer, so it reports what it overlaps and does not push
  // anything.
  mech->meleeCollider->set_radius(0.25f);
  mech->meleeCollider->set_isTrigger(true);

  GameObject* gun = Child("Weapon", model);
  // Relative to the model, this puts the gun 1.2 above the ground and 0.45 in front of the mech's
  // centre.
  gun->transform().set_localPosition({0.35f, 0.2f, 0.45f});
  Shape(gun, engine::PrimitiveType::Cube, 0.12f, art.gun);
  Weapon* weapon = gun->AddComponent<Weapon>();
  weapon->bulletType = BulletType::BulletPlayer;
  weapon->shooter = mech;
  GameObject* muzzle = Child("Muzzle", gun);
  // Adds to the gun's offset: 0.45 + 0.4 puts the muzzle 0.85 ahead of the mech's centre, outside
  // its capsule of radius 0.45.
  muzzle->transform().set_localPosition({0.f, 0.f, 0.4f});
  weapon->muzzlePivot = &muzzle->transform();
  GameObject* cases = Child("CasePoint", gun);
  cases->transform().set_localPosition({0.1f, 0.1f, 0.f});
  weapon->casesVfxTransform = &cases->transform();
  mech->weapon = weapon;

  // Ring and pointer hang on the root, not on the model, so they stay flat on the ground when the
  // model alone moves. The small lift keeps the ring from lying exactly in the floor's surface at
  // height 0.
  GameObject* ring = Child("Ring", go);
  Shape(ring, engine::PrimitiveType::Cylinder, 0.8f, art.ring)->set_height(0.02f);
  ring->transform().set_localPosition({0.f, 0.02f, 0.f});
  mech->playerBase = ring;
  GameObject* pointer = Child("Pointer", go);
  Shape(pointer, engine::PrimitiveType::Sphere, 0.12f, art.pointer);
  pointer->transform().set_localPosition({0.f, 0.05f, 0.f});
  mech->playerPointer = pointer;
  // From here the components can wake; the weapon, the pivots and the animator have been set by
  // now.
  go->SetActive(true);
  return mech;
}

// Needs no inactive root, since the component gets no fields or children here.
EnemiesManager* BuildEnemiesManager() { return GameObject::Create("EnemiesManager")->AddComponent<EnemiesManager>(); }

// Creates the session object and the separate canvas it refers to. The caller adds the player and
// the shield and freeze templates after this returns.
Game* BuildRunSession() {
  GameObject* go = Root("Game");
  Game* game = go->AddComponent<Game>();
  GameObject* canvas = GameObject::Create("DynamicCanvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  game->dynamicCanvas = canvas;
  GameObject* arrow = Child("TargetArrow", go);
  engine::ShapeRenderer* ring = Shape(arrow, engine::PrimitiveType::Cylinder, 0.6f, RunLayout::Shipped().targetArrowColor);
  ring->set_height(0.05f);
  // The arrow is switched off on its own object, so activating the session's root below does not
  // show it.
  arrow->SetActive(false);
  game->targetArrow = arrow;
  go->SetActive(true);
  return game;
}

// Fills the manager's camera slots by position: 0 is the start camera, 1 the death camera and 2
// the arcade camera. The order has to match the indices the manager uses.
void BuildCameraRig(const RunLayout& layout) {
  GameObject* rig = Root("Cameras");
  auto* manager = rig->AddComponent<CameraManager>();
  GameObject* start = BuildCamera("StartCamera", layout.startCamera, layout.fieldOfView, rig);
  // The start camera is the one that gets a follow component; the other two are set at the
  // placements from the layout.
  start->AddComponent<CameraFollow>();
  manager->cameras[0] = start->GetComponent<engine::Camera>();
  manager->cameras[1] = BuildCamera("DeathCamera", layout.deathCamera, layout.fieldOfView, rig)->GetComponent<engine::Camera>();
  manager->cameras[2] = BuildCamera("ArcadeCamera", layout.arcadeCamera, layout.fieldOfView, rig)->GetComponent<engine::Camera>();
  rig->SetActive(true);
}

// Builds the event system and the canvas with the joystick, and returns the canvas root, under
// which the heads-up display, popups and developer tools are then built.
engine::RectTransform* BuildRunCanvas(const RunLayout& layout) {
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::RectTransform* root = engine::RectTransform::Create("RunCanvas");
  root->gameObject().SetActive(false);
  root->gameObject().AddComponent<engine::Canvas>();
  auto* scaler = root->gameObject().AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution(layout.referenceResolution);
  // The joystick on an object of its own, which the heads-up display hides and shows.
  engine::RectTransform* pad = engine::RectTransform::Create("Joystick", root);
  // Anchors at opposite corners with a size delta of zero make the pad cover the whole canvas, so
  // the anchors of the joystick's parts refer to the full screen.
  pad->set_anchorMin({0.f, 0.f});
  pad->set_anchorMax({1.f, 1.f});
  pad->set_sizeDelta({0.f, 0.f});
  auto* joystick = pad->gameObject().AddComponent<InputController>();
  // The area has the place and size of the base but no image, so it serves as a rectangle to
  // measure against and draws nothing.
  joystick->centerLeftRect = Widget("JoystickArea", *pad, layout.joystickAnchor, layout.joystickSize);
  joystick->centerLeftImage = Widget("JoystickBase", *pad, layout.joystickAnchor, layout.joystickSize);
  JoystickImage(joystick->centerLeftImage.get(), layout.joystickBaseColor);
  // Created after the base, so that the knob is drawn on top of it.
  joystick->joystickLeftImage = Widget("JoystickKnob", *pad, layout.joystickAnchor, layout.knobSize);
  JoystickImage(joystick->joystickLeftImage.get(), layout.joystickKnobColor);
  root->gameObject().SetActive(true);
  return root;
}

// Builds one pool for each named bullet type except None and fills it with as many bullets as the
// layout asks for.
BallisticManager* BuildBallistics(const RunLayout& layout) {
  GameObject* root = Root("Ballistics");
  auto* manager = root->AddComponent<BallisticManager>();
  for (const auto& [type, name] : EnumNames(BulletType{})) {
    if (type == BulletType::None) continue;
    GameObject* pool = Child(std::string(name) + "Pool", root);
    pool->AddComponent<BallisticPool>()->bulletType = type;
    const auto art = layout.bullets.find(type);
    // A type that the layout does not list still gets its pool, filled by the defaults of
    // BulletArt, so a lookup by type finds a pool either way.
    const RunLayout::BulletArt look = art == layout.bullets.end() ? RunLayout::BulletArt{} : art->second;
    for (int i = 0; i < look.count; ++i) BuildBullet(type, look, layout, pool);
  }
  root->SetActive(true);
  return manager;
}

// Builds the pools for muzzle flashes, impacts and blasts, then one shared particle system for
// ejected cases.
void BuildEffects(const RunLayout& layout) {
  GameObject* root = Root("Effects");
  BuildEffectPool<VfxMuzzlePool>("VfxMuzzlePool", layout.muzzles, root);
  BuildEffectPool<VfxBulletPool>("VfxBulletPool", layout.impacts, root);
  BuildEffectPool<VfxGrenadePool>("VfxGrenadePool", layout.blasts, root);
  GameObject* cases = Child("BulletCases", root);
  engine::ParticleSystem* ps = Burst(cases, 0, layout.cases.lifetime, layout.cases.color);
  // In world space the cases that are already out keep their own path when the emitter moves, and
  // gravity pulls them down.
  ps->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->main().gravityModifier = 1.f;
  ps->main().startSpeed = layout.caseSpeed;
  // With the burst removed and the rate at zero, the system emits nothing by itself; cases come
  // out when VfxBulletCases asks for them through ps.
  ps->emission().bursts.clear();
  cases->AddComponent<VfxBulletCases>()->ps = ps;
  root->SetActive(true);
}

// Creates the environment's root with the floor collider and returns the root for the stage flow
// to use.
GameObject* BuildEnvironment(const RunLayout& layout) {
  GameObject* environment = GameObject::Create("enviroment");
  GameObject* floor = Child("Floor", environment);
  floor->set_layer(Const::LAYER_FLOOR);
  auto* box = floor->AddComponent<engine::BoxCollider>();
  box->set_size(layout.floorSize);
  // Shifting the box down by half its thickness puts its top at height 0, where the mech stands.
  // Along z it starts at -20 whatever its length: with a length of 100 the centre is at 30 and the
  // floor runs from -20 to 80.
  box->set_center({0.f, -layout.floorSize.y / 2.f, layout.floorSize.z / 2.f - 20.f});
  return environment;
}

// Sets the layer pairs that physics skips. The loop goes through the 32 possible layers, the
// player bullets' own among them, so the pair of player and enemy bullets is covered as well.
void ConfigureRunPhysics() {
  // The mech's bullets find what they hit by their own segment casts, so they take part in no
  // contact; enemy bullets do not touch each other.
  for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(Const::LAYER_BULLET_PLAYER, layer);
  engine::Physics::IgnoreLayerCollision(Const::LAYER_BULLET, Const::LAYER_BULLET);
}

// Runs the builders in the order they depend on each other. The scene argument is unnamed because
// new objects are created without it.
void BuildGameScene(engine::Scene&) {
  const RunLayout& layout = RunLayout::Shipped();
  ConfigureRunPhysics();
  RegisterMechTemplates(layout);
  Game* game = BuildRunSession();
  // Both templates were registered by RegisterMechTemplates above, so the lookup by name finds
  // them.
  game->shieldPrefab = engine::Resources::LoadTemplate(kShieldVfx);
  game->freezePrefab = engine::Resources::LoadTemplate(kFreezeVfx);
  // The session gets the mech before the enemies, cameras, canvas and stages are built, so those
  // steps can already find the player through it.
  game->SetPlayer(BuildMech(layout));
  // The enemy kinds are registered by name before the stage flow at the end is built.
  RegisterEnemyTemplates();
  BuildEnemiesManager();
  BuildCameraRig(layout);
  engine::RectTransform* runCanvas = BuildRunCanvas(layout);
  // The display is built under the run canvas and also receives the session's dynamic canvas, or
  // null when there is none.
  BuildRunHud(*runCanvas, game->dynamicCanvas ? &game->dynamicCanvas->transform() : nullptr);
  BuildRunPopups(*runCanvas);
  BuildRunDevTools(*runCanvas);
  BuildBallistics(layout);
  BuildEffects(layout);
  GameObject* environment = BuildEnvironment(layout);
  // Hazard and boss templates go in ahead of the stage pools and the stage flow, so their names
  // are known when those are built.
  RegisterHazardTemplates(StagePoolsLayout::Shipped());
  RegisterBossTemplates(BossLayout::Shipped());
  BuildStagePools(StagePoolsLayout::Shipped());
  // Comes last because it takes the environment built above and follows the pools made on the line
  // before.
  BuildStageFlow(StagePoolsLayout::Shipped(), environment);
}

}  // namespace game
