/*
 * Keeps a marker's screen position in `pos` and copies it to the transform through Move. The
 * methods differ in how they change `pos`: by a jump, a blend or a clamped step.
 */
#include "game/ui/hud/UIMovable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/actors/Game.h"
#include "game/ui/hud/HudProjection.h"

namespace {

constexpr float kFollowFactor = 0.004f * 1.15f;
constexpr float kVerticalFactor = 0.8f;

}  // namespace

void UIMovable::Awake() {
  if (!rt) rt = GetComponent<engine::RectTransform>();
  if (rt) {
    width = rt->rect().width;
    height = rt->rect().height;
  }
  pos = origPos = transform().position();
}

void UIMovable::Update() {
  if (debug) debug->set_enabled(showDebug);
}

void UIMovable::Move() { transform().set_position(pos); }

void UIMovable::SetPos(engine::Vector3 worldPos) {
  // Without a projected point the marker stays where it was.
  if (const auto at = HudProjection::ToScreen(worldPos)) pos = *at;
  Move();
}

void UIMovable::ResetToCenter() {
  pos = origPos;
  Move();
}

void UIMovable::MoveToPos(engine::Vector3 worldPos) {
  const auto at = HudProjection::ToScreen(worldPos);
  if (!at) return;
  Game* game = Game::Instance();
  const float speed = game ? game->crosshairSpeed : 930.f;
  // At the fallback speed of 930 the rate is 930 * 0.0046, about 4.28 per second, so a frame of
  // 1/60 s covers some 7% of the remaining distance.
  pos = engine::Vector3::Lerp(pos, *at, engine::Time::deltaTime * speed * kFollowFactor);
  Move();
}

void UIMovable::MoveDelta(engine::Vector2 delta, float speed) {
  const float screenW = static_cast<float>(engine::Screen::width());
  const float screenH = static_cast<float>(engine::Screen::height());
  if (moveX) {
    pos.x += delta.x * speed * engine::Time::deltaTime;
    // A marker 100 wide on a screen of 1080 stays between 100 and 980.
    pos.x = std::max(std::min(pos.x, screenW - width), width);
  }
  if (moveY) {
    pos.y += delta.y * speed * engine::Time::deltaTime * kVerticalFactor;
    pos.y = std::min(std::max(pos.y, height), screenH - height);
  }
  Move();
  if (debug) debug->set_text("(" + std::to_string(delta.x) + ", " + std::to_string(delta.y) + ")");
}
