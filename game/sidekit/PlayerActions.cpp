/*
 * Turns input events into pooled shots and timed punches. Awake subscribes to PlayerInputs and
 * PlayerMove and builds the pool; from then on events drive everything, as there is no Update.
 * Axis, anchor and ground state pick the aim point, BulletShoot checks the cooldown and the punch
 * flag before Fire uses that point, and Punching, Shooting and Aiming pass the results on to
 * listeners.
 */
#include "game/sidekit/PlayerActions.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/sidekit/PlayerInputs.h"
#include "game/sidekit/PlayerMove.h"

namespace RunAndGunCharacter {

void PlayerActions::Awake() {
  if (!inputs) inputs = GetComponent<PlayerInputs>();
  if (!move) move = GetComponent<PlayerMove>();
  // Invoke finds these by name, so the strings must match those used in PunchAction and EndPunch.
  RegisterMethod("EndPunch", [this] { EndPunch(); });
  RegisterMethod("EnablePunch", [this] { punchEnable = true; });
  subscriptions_.Add(inputs.get(), &PlayerInputs::Axis, [this](engine::Vector2 a) { Axis(a); });
  subscriptions_.Add(inputs.get(), &PlayerInputs::Shoot, [this](bool sw) { BulletShoot(sw); });
  subscriptions_.Add(inputs.get(), &PlayerInputs::Anchor, [this](bool a) { Anchor(a); });
  subscriptions_.Add(inputs.get(), &PlayerInputs::Punch, [this] { PunchAction(); });
  subscriptions_.Add(move.get(), &PlayerMove::IsGrounded, [this](bool sw) { IsGrounded(sw); });
  CreatePool("Bullet", bulletPoolSize, BulletObject);
}

void PlayerActions::OnDestroy() { subscriptions_.RemoveAll(); }

void PlayerActions::CreatePool(const std::string& ammoName, int size, engine::Template* original) {
  // Emptied before the checks, so a refused call leaves no pool and BulletShoot then returns
  // early.
  bulletPool.clear();
  bulletInd = 0;
  if (size < 1 || !original) {
    engine::Debug::LogError("PlayerActions on '" + name() + "': " +
                            (original ? "a bullet pool of " + std::to_string(size) + " is refused"
                                      : std::string("no bullet template")) +
                            "; it does not shoot");
    return;
  }
  engine::GameObject* parent = engine::GameObject::Create(ammoName + " Parent");
  for (int i = 0; i < size; ++i) {
    engine::GameObject* copy = engine::Instantiate(original, &parent->transform());
    // Stopping early keeps the bullets already made; the ring wraps on the pool's real size, not
    // on the requested one.
    if (!copy) break;  // the template failed: logged by the engine
    copy->set_name(ammoName + "-" + std::to_string(i));
    Ammo* ammo = copy->GetComponent<Ammo>();
    if (!ammo) {
      engine::Debug::LogError("PlayerActions on '" + name() + "': the bullet template has no Ammo");
      break;
    }
    bulletPool.emplace_back(ammo);
  }
}

void PlayerActions::Axis(engine::Vector2 a) {
  axis = a;
  SelectOriginPoint();
}

// Maps the controls to an index into Origin. For example, axis (0, 0) gives 2, (1, 1) gives 1 and
// (-1, -1) gives 4, since the side does not matter. Straight down gives 3 on the ground without
// anchor, otherwise 5.
int PlayerActions::AimPoint() const {
  if (axis.y == 0.f) return 2;
  if (axis.x != 0.f) return axis.y > 0.f ? 1 : 4;
  if (axis.y > 0.f) return 0;
  return !anchor && grounded ? 3 : 5;
}

void PlayerActions::SelectOriginPoint() {
  const int point = AimPoint();
  aimValue = static_cast<float>(point);
  selectedOrigin = Origin[static_cast<std::size_t>(point)];
  Aiming.Invoke(aimValue);
}

void PlayerActions::BulletShoot(bool sw) {
  Shooting.Invoke(sw);
  // Checked here rather than by a delayed call, which would run only after this frame's
  // update: a frame that reaches the delay shoots in it.
  if (!bulletEnable && engine::Time::time >= bulletReadyAt_) bulletEnable = true;
  if (!sw || !bulletEnable || punching || bulletPool.empty()) return;
  // Anchor or ground state may have changed since the last Axis event, so the point is chosen
  // again just before firing.
  SelectOriginPoint();
  Fire();
  // The cooldown and the index advance even when Fire only logged an error. That limits the error
  // to one per BulletDelay and moves past a destroyed bullet.
  bulletEnable = false;
  bulletReadyAt_ = engine::Time::time + BulletDelay;
  // With five bullets, index 4 is followed by 0, so the bullet used longest ago is taken again.
  bulletInd = (bulletInd + 1) % static_cast<int>(bulletPool.size());
}

void PlayerActions::Fire() {
  // bulletInd is a public field, so a value set from outside is brought back into range before
  // indexing.
  if (bulletInd < 0 || bulletInd >= static_cast<int>(bulletPool.size())) bulletInd = 0;
  Ammo* bullet = bulletPool[static_cast<std::size_t>(bulletInd)].get();
  if (!bullet || !selectedOrigin) {
    engine::Debug::LogError("PlayerActions on '" + name() + "': " +
                            (bullet ? "aim point " + std::to_string(AimPoint()) + " is missing"
                                    : "bullet " + std::to_string(bulletInd) + " was destroyed"));
    return;
  }
  bullet->Shoot(*selectedOrigin);
}

void PlayerActions::PunchAction() {
  if (!punchEnable || !grounded) return;
  // The exact comparison works because PlayerInputs sends only -1, 0 or 1 on each axis.
  const bool crouching = axis.y == -1.f && axis.x == 0.f && !anchor;
  if (crouching) return;
  // Punches are timed in two steps: EndPunch after 0.35 s lifts the block on shooting, then
  // EnablePunch 0.25 s later allows the next punch, so punches start at least 0.6 s apart.
  punchEnable = false;
  punching = true;
  Punching.Invoke(true);
  Invoke("EndPunch", kPunchTime);
}

void PlayerActions::EndPunch() {
  punching = false;
  Punching.Invoke(false);
  Invoke("EnablePunch", kPunchRecovery);
}

}  // namespace RunAndGunCharacter
