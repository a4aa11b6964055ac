#include "game/scenes/BossTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "game/actors/Weapon.h"
#include "game/actors/enemies/BallMecha.h"
#include "game/actors/enemies/Bomber.h"
#include "game/actors/enemies/Mecha.h"
#include "game/actors/enemies/Splitter.h"
#include "game/data/Const.h"
#include "game/scenes/AnimatorControllerData.h"
#include "game/scenes/BossLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// The boss's root on the enemies' layer, with its animator (the clips' events reach the kind's
// component on the same object) and a trigger body that meets the mech, walls and bullets.
template <class Kind>
Kind* Root(const char* kind, const BossLayout::Body& body, bool round) {
  // The kind's name does double duty: it names the object and picks the controller under
  // "Animators/".
  GameObject* go = GameObject::Create(kind);
  go->set_layer(Const::LAYER_SOLDIER);
  auto* animator = go->AddComponent<engine::Animator>();
  // Without controller data the boss is still built, with an animator that has no controller.
  if (const auto* data = engine::Resources::Load<AnimatorControllerData>(std::string("Animators/") + kind))
    animator->set_runtimeAnimatorController(data->controller());
  if (round) {
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    // Raised by its radius, the sphere rests on the floor at the root's origin. The body's height
    // plays no part in this collider.
    sphere->set_center({0.f, body.radius, 0.f});
    sphere->set_radius(body.radius);
    sphere->set_isTrigger(true);
  } else {
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    // Half the height puts the capsule's foot at the origin: a height of 2 gives a centre at 1 and
    // a span from 0 to 2.
    capsule->set_center({0.f, body.height / 2.f, 0.f});
    capsule->set_radius(body.radius);
    capsule->set_height(body.height);
    capsule->set_isTrigger(true);
  }
  GameObject* model = GameObject::Create("Model", &go->transform());
  auto* shape = model->AddComponent<engine::ShapeRenderer>();
  shape->set_shape(round ? PrimitiveType::Sphere : PrimitiveType::Capsule);
  shape->set_radius(body.radius);
  shape->set_height(body.height);
  shape->set_color(body.color);
  // The same offset as the collider's centre, so that the visible shape and the contact body
  // coincide.
  model->transform().set_localPosition({0.f, round ? body.radius : body.height / 2.f, 0.f});
  // Added last, when the animator, collider and model are already in place.
  Kind* boss = go->AddComponent<Kind>();
  boss->animator = animator;
  return boss;
}

// Gives the boss one armed gun for each entry of the layout. The bank receives the weapons in the
// layout's order, so an index in the bank matches the index in the guns list. An empty list leaves
// the bank as it was.
void Guns(GunBank& bank, const BossLayout::Walker& walker, GameObject* root) {
  for (const BossLayout::Gun& placed : walker.guns) {
    GameObject* gun = GameObject::Create("Gun", &root->transform());
    // The root has not been moved since it was created, so the layout's position serves as an
    // offset from the boss's origin.
    gun->transform().SetPositionAndRotation(placed.position, engine::Quaternion::Euler(0.f, placed.yaw, 0.f));
    auto* shape = gun->AddComponent<engine::ShapeRenderer>();
    shape->set_shape(PrimitiveType::Cube);
    shape->set_size({0.25f, 0.25f, 0.7f});
    shape->set_color(walker.gunColor);
    GameObject* muzzle = GameObject::Create("Muzzle", &gun->transform());
    // The gun is 0.7 long and reaches 0.35 ahead of its centre, so the muzzle sits 0.05 beyond its
    // front face. As a child of the gun it turns with the yaw.
    muzzle->transform().set_localPosition({0.f, 0.f, 0.4f});
    Weapon* weapon = gun->AddComponent<Weapon>();
    weapon->muzzlePivot = &muzzle->transform();
    bank.weapons.emplace_back(weapon);
  }
}

GameObject* BuildMecha(const BossLayout::Walker& walker, float dashDuration, const engine::AnimationCurve& dashCurve) {
  Mecha* mecha = Root<Mecha>("Mecha", walker.body, false);
  Guns(mecha->guns, walker, &mecha->gameObject());
  mecha->dashDuration = dashDuration;
  mecha->dashCurve = dashCurve;
  // Taken from the body's radius, so a boss resized in the layout keeps a matching margin.
  mecha->margin = walker.body.radius;
  return &mecha->gameObject();
}

// Uses the same walker data as the Mecha but a round body, so the collider and the model's offset
// follow the radius and not the height.
GameObject* BuildBallMecha(const BossLayout::Walker& walker, float acceleration) {
  BallMecha* ball = Root<BallMecha>("BallMecha", walker.body, true);
  Guns(ball->guns, walker, &ball->gameObject());
  ball->acceleration = acceleration;
  return &ball->gameObject();
}

GameObject* BuildBomber(const BossLayout::Body& body) {
  Bomber* bomber = Root<Bomber>("Bomber", body, true);
  bomber->margin = body.radius;
  return &bomber->gameObject();
}

// Copies the phases as they are. BossLayout has already refused lists shorter than splitCount + 1
// when they came from JSON, and the struct's defaults fit as well: no splits, one size and one
// speed.
GameObject* BuildSplitter(const BossLayout::Splitter& phases) {
  Splitter* splitter = Root<Splitter>("Splitter", phases.body, true);
  splitter->splitCount = phases.splitCount;
  splitter->sizes = phases.sizes;
  splitter->speeds = phases.speeds;
  splitter->colors = phases.colors;
  splitter->margin = phases.body.radius;
  return &splitter->gameObject();
}

}  // namespace

// The values are fixed at registration: a later change to the layout does not reach these
// builders.
void RegisterBossTemplates(const BossLayout& layout) {
  // Templates outlive loaded assets: each builder keeps its own copy of the values.
  engine::Resources::RegisterTemplate("_Enemy_Mecha", [walker = layout.mecha, dash = layout.dashDuration, curve = layout.dashCurve] {
    return BuildMecha(walker, dash, curve);
  });
  engine::Resources::RegisterTemplate("_Enemy_BallMecha", [walker = layout.ballMecha, acceleration = layout.acceleration] {
    return BuildBallMecha(walker, acceleration);
  });
  engine::Resources::RegisterTemplate("_Enemy_Bomber", [body = layout.bomber] { return BuildBomber(body); });
  engine::Resources::RegisterTemplate("_Enemy_Splitter", [phases = layout.splitter] { return BuildSplitter(phases); });
}

}  // namespace game
