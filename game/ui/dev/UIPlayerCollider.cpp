/*
 * Follows the mech across the screen each frame and colours its image from the intersects flag.
 */
#include "game/ui/dev/UIPlayerCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/actors/Game.h"
#include "game/ui/hud/HudProjection.h"

void UIPlayerCollider::Awake() {
  if (!bg) bg = GetComponent<engine::Image>();
  if (bg) defaultColor = bg->color();
}

void UIPlayerCollider::Update() {
  if (engine::Time::deltaTime > 0.f) intersects = false;  // the frame had a physics step
  Game* game = Game::Instance();
  // Without a game, a player transform or a camera, the marker stays where it last was.
  if (engine::Transform* mech = game ? game->playerTransform() : nullptr)
    if (const auto at = HudProjection::ToScreen(mech->position())) transform().set_position(*at);
  if (bg) bg->set_color(intersects ? engine::Color::red() : defaultColor);
}
