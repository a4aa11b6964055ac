/*
 * Puts a screen marker under the control of the run's crosshair hooks and switches between its two
 * looks. Awake collects the child graphics and installs the hooks, which look up the live instance
 * at every call. SetCrosshair then picks a look by index, so the order of the child graphics
 * matters.
 */
#include "game/ui/hud/UICrosshair.h"

#include "engine/core/GameObject.h"
#include "game/actors/RunHooks.h"

namespace {

void Show(const engine::Ref<engine::Graphic>& graphic, bool shown) {
  if (graphic) graphic->gameObject().SetActive(shown);
}

}  // namespace

void UICrosshair::Awake() {
  UIMovable::Awake();
  instance_ = this;
  graphics.clear();
  for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(false)) graphics.emplace_back(g);
  RunHooks::crosshairToggle = [](bool shown) {
    if (UICrosshair* c = Instance(); c && c->gameObject().activeSelf() != shown) c->gameObject().SetActive(shown);
  };
  RunHooks::crosshairPlace = [](engine::Vector3 at) {
    if (UICrosshair* c = Instance()) c->SetPos(at);
  };
  RunHooks::crosshairGun = [] {
    if (UICrosshair* c = Instance()) c->SetCrosshair(ShootType::Gun);
  };
}

void UICrosshair::Start() { SetCrosshair(ShootType::Gun); }

void UICrosshair::OnDestroy() {
  // A crosshair that has been replaced as the instance must not clear its successor's hooks.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::crosshairToggle = nullptr;
  RunHooks::crosshairPlace = nullptr;
  RunHooks::crosshairGun = nullptr;
}

void UICrosshair::SetCrosshair(ShootType shootType) {
  // With fewer than two graphics nothing changes; another shoot type also keeps the current look.
  if (graphics.size() < 2) return;
  if (shootType == ShootType::Gun) {
    Show(graphics[0], true);
    Show(graphics[1], false);
  } else if (shootType == ShootType::Machinegun) {
    Show(graphics[0], false);
    Show(graphics[1], true);
  }
}
