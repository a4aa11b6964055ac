#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/data/ShootType.h"
#include "game/ui/hud/UIMovable.h"

// The aim crosshair: graphic 0 the gun's look, graphic 1 the machine gun's. While it lives it is
// the run's crosshair hooks (shown while the mech fires, placed on the target).
class UICrosshair : public UIMovable {
 public:
  static UICrosshair* Instance() { return instance_.get(); }

  std::vector<engine::Ref<engine::Graphic>> graphics;

  void SetCrosshair(ShootType shootType);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UICrosshair> instance_;
};
