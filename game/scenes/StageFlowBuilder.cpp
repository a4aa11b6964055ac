/*
 * Assembles in code the objects a run's stages need: a gate on a given object, and the "StageFlow"
 * tree with its mesh pools, markers, tutorial labels and stage manager. Sizes and colours are read
 * from the layout passed in, and small helpers create the nodes, shapes and colliders. The tree is
 * built under a switched-off root, so its components get their references before they wake;
 * switching the root on is the last step. The wall and water pools are shared by StageTextures and
 * StageManager. The side limits hang under the caller's environment object, not under the root.
 */
#include "game/scenes/StageFlowBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/TutorialManager.h"
#include "game/data/Const.h"
#include "game/scenes/StagePoolsLayout.h"
#include "game/stage/MountainGenerator.h"
#include "game/stage/StageExit.h"
#include "game/stage/StageImageFile.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTextures.h"
#include "game/stage/UnknownPool.h"
#include "game/stage/UnkownPixel.h"
#include "game/stage/meshes/ProceduralMesh.h"
#include "game/ui/kit/UIKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// Half the corridor of a narrow stage (11 tiles): its side walls stand one tile beyond.
constexpr float kNarrowHalf = 5.f;
// The pillars stand at x = -5.5 and 5.5, and the trigger, blocker and rays are all 2 * 5.5 = 11
// units wide.
constexpr float kGateHalf = 5.5f;

// A null parent makes a root object. The layer goes on this object alone and is not inherited: the
// rays under the obstacle-layer blocker stay on the default layer.
GameObject* Node(const std::string& name, GameObject* parent, int layer = Const::LAYER_DEFAULT) {
  GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->set_layer(layer);
  return go;
}

// Each call makes a new material, so recolouring one object leaves the others alone. MeshPool
// shares a single one among its items instead.
std::shared_ptr<engine::Material> Tinted(engine::Color color) {
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
  material->set_color(color);
  return material;
}

// Sets no radius or height, which is enough for the cubes drawn here.
engine::ShapeRenderer* Look(GameObject* go, PrimitiveType type, Vector3 size, engine::Color color) {
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->set_shape(type);
  shape->set_size(size);
  shape->set_color(color);
  return shape;
}

engine::BoxCollider* Box(GameObject* go, Vector3 size, bool trigger) {
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->set_size(size);
  box->set_isTrigger(trigger);
  return box;
}

// One pillar of the gate: its base (the second material takes the gate's state) and its label.
void BuildPillar(StageExit& gate, GameObject* root, float x, const StagePoolsLayout& layout) {
  // The sign of x picks the name, so x must not be 0 for a left pillar.
  GameObject* pillar = Node(x < 0.f ? "PillarLeft" : "PillarRight", root);
  // The cube is 2 high, so a centre at y = 1 stands it on the gate's ground level.
  pillar->transform().set_localPosition({x, 1.f, 0.f});
  engine::ShapeRenderer* base = Look(pillar, PrimitiveType::Cube, {0.5f, 2.f, 0.5f}, engine::Color::white());
  // The order matters: slot 0 keeps the pillar's own colour, and slot 1 starts in the closed
  // colour.
  base->set_sharedMaterials({Tinted(layout.ColorOf("gatePillar")), Tinted(layout.ColorOf("gateClosed"))});
  gate.laserBase.emplace_back(base);
  engine::RectTransform* holder = engine::RectTransform::Create("Label", &pillar->transform());
  holder->set_localPosition({0.f, 1.5f, 0.f});
  // laserBase and stageText grow together, so the same index in both lists means the same pillar.
  gate.stageText.emplace_back(UIKit::Label("Number", *holder, "", 40));
}

// Makes the parent and its items but no pool component. The callers add that to the returned
// parent once the items exist. A count of 0 gives an empty parent.
GameObject* MeshPool(const std::string& name, int count, MeshType type, engine::Color color, GameObject* parent) {
  GameObject* root = Node(name, parent);
  const std::shared_ptr<engine::Material> material = Tinted(color);
  for (int i = 0; i < count; ++i) {
    auto* mesh = Node(name + "Item", root)->AddComponent<ProceduralMesh>();
    mesh->meshType = type;
    mesh->material = material;
  }
  return root;
}

PoolBase* FixedMeshPool(const std::string& name, int count, MeshType type, engine::Color color, GameObject* parent) {
  return MeshPool(name, count, type, color, parent)->AddComponent<PoolBase>();
}

// The pool component goes on last, after its markers are in place as children. Each marker is a
// flat slab covering one tile.
void BuildUnknownMarkers(const StagePoolsLayout& layout, GameObject* parent) {
  GameObject* root = Node("UnknownPool", parent);
  for (int i = 0; i < layout.Count("UnknownPixels"); ++i) {
    GameObject* marker = Node("UnknownPixel", root);
    Look(marker, PrimitiveType::Cube, {1.f, 0.2f, 1.f}, layout.ColorOf("unknownPixel"));
    marker->AddComponent<UnkownPixel>();
  }
  root->AddComponent<UnknownPool>();
}

// Makes one hidden label per hint, in the layout's order, so hint 0 is tutorialTexts[0] and is
// named "TutorialText0".
TutorialManager* BuildTutorialTexts(const StagePoolsLayout& layout, GameObject* parent) {
  GameObject* go = Node("TutorialManager", parent);
  auto* tutorial = go->AddComponent<TutorialManager>();
  engine::RectTransform* holder = engine::RectTransform::Create("TutorialTexts", &go->transform());
  int id = 0;
  for (const std::string& hint : layout.tutorialTexts) {
    engine::Text* text = UIKit::Label("TutorialText" + std::to_string(id++), *holder, hint, 48);
    text->gameObject().SetActive(false);
    tutorial->tutorialTexts.emplace_back(text);
  }
  return tutorial;
}

// Solid walls on the obstacle layer just outside an 11-tile corridor, along the whole stage.
GameObject* BuildLimits(const StagePoolsLayout& layout, GameObject* environment) {
  GameObject* limits = Node("enviromentLimits", environment);
  const auto length = static_cast<float>(layout.Count("LimitsLength"));
  for (float side : {-1.f, 1.f}) {
    GameObject* wall = Node(side < 0.f ? "LimitLeft" : "LimitRight", limits, Const::LAYER_OBSTACLE);
    // With kNarrowHalf = 5 the centres are at x = -6 and 6, so the 1-wide walls begin at 5.5,
    // flush with the edge of the 11 tiles. Along z, a length of 100 gives a centre of 49.5 and a
    // span from -0.5 to 99.5, which covers tiles 0 to 99 when they are centred on whole numbers.
    wall->transform().set_localPosition({side * (kNarrowHalf + 1.f), 1.f, length / 2.f - 0.5f});
    Box(wall, {1.f, 2.f, length}, false);
  }
  return limits;
}

// Returns the object switched off. The caller must set obstacleMesh and waterMesh before switching
// it on.
StageTextures* BuildStageTextures(GameObject* parent) {
  GameObject* go = Node("StageTextures", parent);
  go->SetActive(false);
  auto* textures = go->AddComponent<StageTextures>();
  textures->initialStage = StageImageFile::Load("c0_initial");
  // A heal image that does not load is skipped, so the list can hold fewer than two entries.
  for (const char* heal : {"c0_heal_a", "c0_heal_b"})
    if (auto image = StageImageFile::Load(heal)) textures->heals.push_back(std::move(image));
  return textures;
}

}  // namespace

void BuildGate(GameObject* go, const StagePoolsLayout& layout) {
  go->set_layer(Const::LAYER_STAGEEXIT);
  // Raising the centre by 1 makes the 2-high box reach from the ground to y = 2.
  Box(go, {2.f * kGateHalf, 2.f, 1.f}, true)->set_center({0.f, 1.f, 0.f});
  auto* gate = go->AddComponent<StageExit>();
  gate->openColor = layout.ColorOf("gateOpen");
  gate->closedColor = layout.ColorOf("gateClosed");
  GameObject* block = Node("BlockExit", go, Const::LAYER_OBSTACLE);
  // This solid box is 0.4 deep inside a trigger 1 deep, so a body coming from either side enters
  // the trigger 0.3 units before it meets the blocker.
  Box(block, {2.f * kGateHalf, 2.f, 0.4f}, false)->set_center({0.f, 1.f, 0.f});
  block->AddComponent<StageExitBlock>();
  gate->blockExit = block;
  // The left pillar is built first and so takes index 0 in the gate's lists.
  for (float x : {-kGateHalf, kGateHalf}) BuildPillar(*gate, go, x, layout);
  for (float y : {0.4f, 1.f, 1.6f}) {
    // The rays are children of the blocker, so switching blockExit off hides them with it.
    GameObject* ray = Node("LaserRay", block);
    ray->transform().set_localPosition({0.f, y, 0.f});
    engine::ShapeRenderer* look = Look(ray, PrimitiveType::Cube, {2.f * kGateHalf, 0.05f, 0.05f}, engine::Color::white());
    look->set_sharedMaterial(Tinted(layout.ColorOf("gateRay")));
    gate->laserRay.emplace_back(look);
  }
}

StageManager* BuildStageFlow(const StagePoolsLayout& layout, GameObject* environment) {
  GameObject* root = Node("StageFlow", nullptr);
  // Must come before any component is added below, or those components would wake with their
  // references still unset.
  root->SetActive(false);
  StageTextures* textures = BuildStageTextures(root);
  PoolBase* walls = FixedMeshPool("ObstacleMesh", layout.Count("WallMeshes"), MeshType::cube, layout.ColorOf("wall"), root);
  PoolBase* water = FixedMeshPool("WaterMesh", layout.Count("WaterMeshes"), MeshType::plane, layout.ColorOf("water"), root);
  textures->obstacleMesh = walls;
  textures->waterMesh = water;
  // This restores only the object's own switch. Its parent is still off, so StageTextures wakes
  // together with the rest of the tree.
  textures->gameObject().SetActive(true);
  GameObject* mountains = MeshPool("Mountains", layout.Count("MountainMeshes"), MeshType::perlin, layout.ColorOf("mountain"), root);
  auto* generator = mountains->AddComponent<MountainGenerator>();
  // The generator and its pool sit on the same object, the parent of the mountain meshes.
  generator->meshes = mountains->AddComponent<PoolBase>();
  BuildUnknownMarkers(layout, root);
  auto* flow = Node("StageManager", root)->AddComponent<StageManager>();
  flow->tutorialManager = BuildTutorialTexts(layout, root);
  flow->enviroment = &environment->transform();
  // As children of the environment, the limits are not covered by the root's switch.
  flow->enviromentLimits = BuildLimits(layout, environment);
  flow->mountainGenerator = generator;
  flow->obstacleMesh = walls;
  flow->waterMesh = water;
  root->SetActive(true);
  return flow;
}

}  // namespace game
