/*
 * Builds the stage's hazards, drops and obstacle pools from primitive shapes, colliders and game
 * components. Registration stores builder callbacks under template names, while the pool builder
 * creates the run's objects directly under one root that stays inactive until everything is in
 * place. The two meet at the drops: their pools are filled by instantiating the registered drop
 * templates, so RegisterHazardTemplates has to run before BuildStagePools. Colours and pool sizes
 * come from the layout, looked up by name.
 */
#include "game/scenes/HazardTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/AbilityPickup.h"
#include "game/actors/Drop.h"
#include "game/actors/DropManager.h"
#include "game/actors/TurretAnim.h"
#include "game/data/Const.h"
#include "game/foundation/EnumText.h"
#include "game/scenes/StageFlowBuilder.h"
#include "game/scenes/StagePoolsLayout.h"
#include "game/scenes/StandInLook.h"
#include "game/stage/Cannon.h"
#include "game/stage/Crate.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/HazardTrigger.h"
#include "game/stage/LaserObstacle.h"
#include "game/stage/Mine.h"
#include "game/stage/Obstacle.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/Saw.h"
#include "game/stage/Spikes.h"
#include "game/stage/StageMarker.h"
#include "game/stage/SuperMine.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

constexpr const char* kHumClip = "AudioClips/sfx_MineHum";
constexpr int kSuperMineIndicators = 8;

// A null parent leaves the object at the top level. The layer is not inherited: a child lands on
// the default layer unless one is passed, whatever its parent uses.
GameObject* Node(const std::string& name, GameObject* parent, int layer = Const::LAYER_DEFAULT) {
  GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->set_layer(layer);
  return go;
}

// Adds the trigger box before C, so the collider is already on the object when C arrives. Returns
// C so that the caller can go on to set its fields.
template <class C>
C* Trigger(GameObject* go, Vector3 size) {
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->set_size(size);
  box->set_isTrigger(true);
  return go->AddComponent<C>();
}

// The looping source starts at volume zero, so it stays inaudible until something raises the
// volume.
engine::AudioSource* Hum(GameObject* go) {
  auto* source = go->AddComponent<engine::AudioSource>();
  source->set_clip(engine::Resources::Load<engine::AudioClip>(kHumClip));
  source->set_loop(true);
  source->set_volume(0.f);
  return source;
}

// Makes a new material on each call, so recolouring one result leaves the others alone.
std::shared_ptr<engine::Material> Tinted(engine::Color color) {
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  material->set_color(color);
  return material;
}

// The cannon stands on a wall block; its barrel and muzzle face -z, where the mech comes from.
GameObject* BuildCannon(const StagePoolsLayout& layout) {
  GameObject* root = Node("Cannon", nullptr);
  Look(Node("Base", root), PrimitiveType::Cube, {0.9f, 0.6f, 0.9f}, layout.ColorOf("cannon"));
  GameObject* barrel = Node("Barrel", root);
  // The half turn about y points the barrel's own +z along the root's -z. The muzzle is a child at
  // positive z, so it ends up on the -z side without a rotation of its own.
  barrel->transform().SetLocalPositionAndRotation({0.f, 0.8f, 0.f}, engine::Quaternion::Euler(0.f, 180.f, 0.f));
  Look(barrel, PrimitiveType::Cube, {0.3f, 0.3f, 0.9f}, layout.ColorOf("cannonBarrel"));
  GameObject* muzzle = Node("Muzzle", barrel);
  muzzle->transform().set_localPosition({0.f, 0.f, 0.6f});
  auto* anim = barrel->AddComponent<TurretAnim>();
  anim->turret = &barrel->transform();
  // The curve climbs from 0 to 1 in the first 0.3 and takes the remaining 0.7 to fall back, a
  // quick kick with a slower return.
  anim->shootCurve = engine::AnimationCurve({{0.f, 0.f}, {0.3f, 1.f}, {1.f, 0.f}});
  auto* cannon = root->AddComponent<Cannon>();
  cannon->muzzle = &muzzle->transform();
  cannon->anim = anim;
  return root;
}

GameObject* BuildLaser(const StagePoolsLayout& layout) {
  GameObject* root = Node("Laser", nullptr);
  Look(Node("Pillar", root), PrimitiveType::Cylinder, {0.5f, 1.2f, 0.5f}, layout.ColorOf("laserPillar"));
  GameObject* beam = Node("Beam", root);
  beam->transform().set_localPosition({0.f, 0.6f, 0.f});
  Look(beam, PrimitiveType::Cube, {6.f, 0.1f, 0.1f}, layout.ColorOf("laserBeam"));
  auto* box = root->AddComponent<engine::BoxCollider>();
  // The collider sits on the root, not on the beam, so its centre has to repeat the beam's height
  // of 0.6; move both together. It is as wide as the beam but thicker, 0.4 by 0.2 against 0.1 by
  // 0.1, and covers heights 0.4 to 0.8.
  box->set_center({0.f, 0.6f, 0.f});
  box->set_size({6.f, 0.4f, 0.2f});
  box->set_isTrigger(true);
  root->AddComponent<LaserObstacle>();
  return root;
}

GameObject* BuildMine(const StagePoolsLayout& layout) {
  GameObject* root = Node("Mine", nullptr, Const::LAYER_MINE);
  Look(root, PrimitiveType::Sphere, {0.6f, 0.6f, 0.6f}, layout.ColorOf("mine"));
  // The right side of an assignment is evaluated first since C++17, so the audio source is on the
  // object before the collider and the Mine are added.
  Trigger<Mine>(root, {0.7f, 0.7f, 0.7f})->audioSrc = Hum(root);
  return root;
}

GameObject* BuildSaw(const StagePoolsLayout& layout) {
  GameObject* root = Node("Saw", nullptr);
  auto* saw = root->AddComponent<Saw>();
  saw->railGO = Node("Rail", root);
  Look(saw->railGO.get(), PrimitiveType::Cube, {1.f, 0.1f, 0.2f}, layout.ColorOf("sawRail"));
  saw->sawGO = Node("Blade", root);
  Look(saw->sawGO.get(), PrimitiveType::Cylinder, {0.9f, 0.1f, 0.9f}, layout.ColorOf("sawBlade"));
  // The trigger belongs to the blade, so it travels with the blade when that moves relative to the
  // root; the rail gets no collider. It is 1 unit high although the blade is 0.1 thick.
  Trigger<HazardTrigger>(saw->sawGO.get(), {0.9f, 1.f, 0.3f});
  return root;
}

GameObject* BuildSpikes(const StagePoolsLayout& layout) {
  GameObject* root = Node("Spikes", nullptr, Const::LAYER_OBSTACLE_SPIKES);
  Look(root, PrimitiveType::Cube, {0.95f, 0.1f, 0.95f}, layout.ColorOf("spikes"));
  // The trigger is 1 unit high over a plate 0.1 thick, so it does not depend on a body touching
  // the plate itself. Across, it is 0.05 narrower than the plate, a margin of 0.025 on each side.
  Trigger<Spikes>(root, {0.9f, 1.f, 0.9f});
  return root;
}

// Destructibles and crates stand on the obstacle layer, where the punch and the bullets look.
GameObject* Breakable(const char* name) {
  // The box is left solid, unlike the hazards' trigger boxes. Callers add their look and their
  // component afterwards.
  GameObject* root = Node(name, nullptr, Const::LAYER_OBSTACLE);
  root->AddComponent<engine::BoxCollider>()->set_size({1.f, 1.f, 1.f});
  return root;
}

GameObject* BuildDestructible(const StagePoolsLayout& layout) {
  GameObject* root = Breakable("Destructible");
  auto* block = root->AddComponent<Destructible>();
  block->mainRenderer = Look(root, PrimitiveType::Cube, {1.f, 1.f, 1.f}, engine::Color::white());
  // The order matters: an index into states matches the digit in the colour's name, so states[2]
  // is tinted with "destructible2". The materials are made here, once per built block.
  for (const char* state : {"destructible0", "destructible1", "destructible2"}) block->states.push_back(Tinted(layout.ColorOf(state)));
  block->damageFXMaterial = Tinted(layout.ColorOf("damageFlash"));
  return root;
}

GameObject* BuildCrate(const StagePoolsLayout& layout) {
  GameObject* root = Breakable("Crate");
  Look(root, PrimitiveType::Cube, {0.9f, 0.9f, 0.9f}, engine::Color::white())->set_sharedMaterial(Tinted(layout.ColorOf("crate")));
  // The lid is look alone. Contacts use the unit box that Breakable put on the root, which is a
  // little larger than the 0.9 body.
  GameObject* lid = Node("Lid", root);
  lid->transform().set_localPosition({0.f, 0.47f, 0.f});
  Look(lid, PrimitiveType::Cube, {1.f, 0.08f, 1.f}, engine::Color::white())->set_sharedMaterial(Tinted(layout.ColorOf("crateLid")));
  root->AddComponent<Crate>();
  return root;
}

// One builder serves the four kinds; the type picks the shape, the size, the colour key and
// whether there is a sprite. The trigger radius is 0.3 for all of them, so a small xp cube is
// collected from as far away as a heart.
GameObject* BuildDrop(DropType type, const StagePoolsLayout& layout) {
  const std::string kind = EnumText::Name(type);
  GameObject* root = Node("Drop_" + kind, nullptr, Const::LAYER_XP_DROP);
  auto* trigger = root->AddComponent<engine::SphereCollider>();
  trigger->set_radius(0.3f);
  trigger->set_isTrigger(true);
  auto* drop = root->AddComponent<Drop>();
  const float size = type == DropType::xp ? 0.2f : 0.4f;
  Look(root, type == DropType::xp ? PrimitiveType::Cube : PrimitiveType::Sphere, {size, size, size}, layout.ColorOf("drop_" + kind));
  // Blueprints and items get a sprite renderer on top of the sphere; for xp and hearts the field
  // is not set here.
  if (type == DropType::blueprint || type == DropType::item) drop->spriteRenderer = root->AddComponent<engine::SpriteRenderer>();
  auto* trail = Node("Trail", root)->AddComponent<engine::TrailRenderer>();
  trail->set_time(0.2f);
  // The trail starts as wide as the drop, 0.2 for xp and 0.4 otherwise, and tapers to nothing.
  trail->set_startWidth(size);
  trail->set_endWidth(0.f);
  trail->set_startColor(layout.ColorOf("drop_" + kind));
  drop->trail = trail;
  return root;
}

// Registration and BuildDrops both take the key from here, so the two cannot drift apart; xp gives
// "_Drop_xp".
std::string DropTemplate(DropType type) { return "_Drop_" + EnumText::Name(type); }

// A fixed pool of `count` items, each built by `build` on a fresh child.
template <class Pool, class Build>
Pool* FixedPool(const std::string& name, int count, GameObject* parent, Build build) {
  GameObject* go = Node(name, parent);
  for (int i = 0; i < count; ++i) build(Node(name + "Item", go));
  // The pool component goes on last, when its items are already children of the object. A count of
  // zero gives an empty pool.
  return go->AddComponent<Pool>();
}

// Overrides the layer that Node gave the item. The layer and the water flag have to agree, and the
// two callers pass them as a pair. No shape is added here.
void Block(GameObject* go, int layer, bool water) {
  go->set_layer(layer);
  go->AddComponent<engine::BoxCollider>()->set_size({1.f, 2.f, 1.f});
  go->AddComponent<Obstacle>()->water = water;
}

void BuildStaticPools(const StagePoolsLayout& layout, GameObject* root) {
  // The enum's text is both the pool's object name and its key in the layout, so renaming an enum
  // value also changes which count is read. The type is set after the pool component is added,
  // which works because the stage root is still inactive and the pool has not woken.
  auto typed = [&](ObstacleType type, auto build) {
    const std::string name = EnumText::Name(type);
    FixedPool<ObstaclesPool>(name, layout.Count(name), root, build)->obstacleType = type;
  };
  typed(ObstacleType::Obstacle, [](GameObject* go) { Block(go, Const::LAYER_OBSTACLE, false); });
  typed(ObstacleType::Obstacle_water, [](GameObject* go) { Block(go, Const::LAYER_OBSTACLE_WATER, true); });
  typed(ObstacleType::Obstacle_exit, [&](GameObject* go) { BuildGate(go, layout); });
  typed(ObstacleType::Obstacle_pickup, [&](GameObject* go) {
    auto* pickup = go->AddComponent<AbilityPickup>();
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->set_radius(0.6f);
    trigger->set_isTrigger(true);
    // The pickup is added before its collider, so it is given the collider explicitly.
    pickup->_collider = trigger;
    GameObject* icon = Node("Icon", go);
    icon->transform().set_localPosition({0.f, 1.f, 0.f});
    pickup->icon = icon->AddComponent<engine::SpriteRenderer>();
    Look(go, PrimitiveType::Cylinder, {1.f, 0.1f, 1.f}, layout.ColorOf("pickup"));
  });
  typed(ObstacleType::Water_edge, [&](GameObject* go) {
    GameObject* edge = Node("Edge", go);
    // The strip is on an offset child, not on the item itself, so turning the item about its own
    // centre carries the strip to another side.
    edge->transform().set_localPosition({0.f, 0.f, -0.45f});
    Look(edge, PrimitiveType::Cube, {1.f, 0.1f, 0.1f}, layout.ColorOf("waterEdge"));
    go->AddComponent<PoolItem>();
  });
  typed(ObstacleType::SuperMine, [&](GameObject* go) {
    Look(go, PrimitiveType::Sphere, {0.7f, 0.7f, 0.7f}, layout.ColorOf("superMine"));
    auto* mine = go->AddComponent<SuperMine>();
    mine->audioSrc = Hum(go);
    GameObject* teller = Node("Teller", go);
    auto* ps = teller->AddComponent<engine::ParticleSystem>();
    ps->main().startColor = layout.ColorOf("superMineTeller");
    ps->main().startLifetime = 0.5f;
    ps->emission().rateOverTime = 10.f;
    mine->teller = ps;
    // Each arm pivots at the mine's centre, and its line is 3 long with its middle at 1.5, so it
    // reaches from 0 to 3 and turning the arm sweeps it round. The arms are all built facing the
    // same way; no angles are set here.
    for (int i = 0; i < kSuperMineIndicators; ++i) {
      GameObject* arm = Node("Indicator", go);
      GameObject* line = Node("Line", arm);
      line->transform().set_localPosition({0.f, 0.05f, 1.5f});
      Look(line, PrimitiveType::Cube, {0.15f, 0.02f, 3.f}, layout.ColorOf("superMineIndicator"));
      mine->indicators.emplace_back(arm);
    }
  });
}

void BuildDrops(const StagePoolsLayout& layout, GameObject* root) {
  GameObject* go = Node("DropManager", root);
  auto* manager = go->AddComponent<DropManager>();
  // Pairs each drop kind with the address of the manager's field for it, so that the loop body can
  // store the finished pool there.
  for (auto [type, pool] : {std::pair{DropType::xp, &manager->poolXP}, std::pair{DropType::blueprint, &manager->poolBlueprints},
                            std::pair{DropType::item, &manager->poolItems}, std::pair{DropType::heart, &manager->poolHearts}}) {
    const std::string name = "Drops_" + EnumText::Name(type);
    // Needs the drop templates to be registered already. The pool keeps the same template that its
    // first items were made from.
    engine::Template* original = engine::Resources::LoadTemplate(DropTemplate(type));
    GameObject* poolGo = Node(name, go);
    // The first items are placed before the DropsPool is added, the same order as in FixedPool.
    // The count's key is the pool's name, such as "Drops_xp".
    for (int i = 0; i < layout.Count(name); ++i) engine::Instantiate(original, &poolGo->transform());
    auto* drops = poolGo->AddComponent<DropsPool>();
    drops->itemTemplate = original;
    *pool = drops;
  }
}

}  // namespace

void RegisterHazardTemplates(const StagePoolsLayout& layout) {
  // The callbacks capture this pointer, not a copy of the layout, so the layout has to outlive the
  // registered templates.
  const StagePoolsLayout* l = &layout;
  engine::Resources::RegisterTemplate("_Hazard_Cannon", [l] { return BuildCannon(*l); });
  engine::Resources::RegisterTemplate("_Hazard_Laser", [l] { return BuildLaser(*l); });
  engine::Resources::RegisterTemplate("_Hazard_Mine", [l] { return BuildMine(*l); });
  engine::Resources::RegisterTemplate("_Hazard_Saw", [l] { return BuildSaw(*l); });
  engine::Resources::RegisterTemplate("_Hazard_Spikes", [l] { return BuildSpikes(*l); });
  engine::Resources::RegisterTemplate("_Hazard_Destructible", [l] { return BuildDestructible(*l); });
  engine::Resources::RegisterTemplate("_Hazard_Crate", [l] { return BuildCrate(*l); });
  // The type is captured by value, because the loop variable is gone by the time a template is
  // built.
  for (DropType type : {DropType::xp, DropType::blueprint, DropType::item, DropType::heart})
    engine::Resources::RegisterTemplate(DropTemplate(type), [l, type] { return BuildDrop(type, *l); });
}

void BuildStagePools(const StagePoolsLayout& layout) {
  GameObject* root = Node("StagePools", nullptr);
  // Nothing below an inactive root wakes, so pools and managers can be added and have their fields
  // set in steps. Activating the root earlier would wake them half filled.
  root->SetActive(false);
  GameObject* statics = Node("ObstacleManager", root);
  BuildStaticPools(layout, statics);
  // Added once the static pools are in place beneath it.
  statics->AddComponent<ObstacleManager>();
  FixedPool<StageMarkersPool>("StageMarkers", layout.Count("StageMarkers"), root, [&](GameObject* go) {
    Look(go, PrimitiveType::Cylinder, {1.f, 0.02f, 1.f}, layout.ColorOf("nukeRing"));
    go->AddComponent<StageMarker>();
  });
  Node("DynamicObstacleManager", root)->AddComponent<DynamicObstacleManager>();
  BuildDrops(layout, root);
  Node("AbilitiesManager", root)->AddComponent<AbilitiesManager>();
  // Wakes the whole tree at once, with the pools, their items and the managers complete.
  root->SetActive(true);
}

}  // namespace game
