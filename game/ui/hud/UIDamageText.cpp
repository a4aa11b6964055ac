/*
 * Animates one pooled text from Setup until it goes back to its pool. Setup stores the anchor,
 * draws a random drift in pixels and schedules the return by name. Update then projects the anchor
 * anew each frame and lays drift, scale and alpha over it, reading the blend settings from the
 * pool.
 */
#include "game/ui/hud/UIDamageText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "game/foundation/Utils.h"
#include "game/ui/hud/HudProjection.h"
#include "game/ui/hud/UIDamageTextPool.h"

namespace {

constexpr float kUp = 0.8f;
constexpr float kForward = 1.8f;

// Up to the curve's middle from `range.x` to `range.y`, then back.
float OutAndBack(engine::Vector2 range, float s) {
  return s <= 0.5f ? engine::Mathf::Lerp(range.x, range.y, 2.f * s) : engine::Mathf::Lerp(range.y, range.x, s);
}

}  // namespace

void UIDamageText::Awake() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
  if (!text) text = GetComponentInChildren<engine::Text>(true);
  RegisterMethod("ReturnToPool", [this] {
    if (pool_) pool_->DeactiveItem(this);
  });
}

// Awake must have run first, since it registers the ReturnToPool name that the Invoke below uses.
void UIDamageText::Setup(UIDamageTextPool& pool, engine::Transform* shooter, engine::Vector3 worldPoint,
                         const std::string& damageText, engine::Color color) {
  pool_ = &pool;
  shooterTransform = shooter;
  // Kept apart from the reference, so that a shooter lost later is not mistaken for a text that
  // had none.
  followsShooter_ = shooter != nullptr;
  worldPoint_ = worldPoint;
  color_ = color;
  if (engine::Vector3 at; AnchorPoint(at)) transform().set_position(at);
  if (text) {
    text->set_text(damageText);
    text->set_color(color);
  }
  timer = 0.f;
  // The ranges are fractions of the screen: on a width of 1000 pixels, -0.08 to 0.08 gives a drift
  // of -80 to 80 pixels.
  animMove = {engine::Random::Range(pool.moveXRange.x, pool.moveXRange.y) * static_cast<float>(engine::Screen::width()),
              engine::Random::Range(pool.moveYRange.x, pool.moveYRange.y) * static_cast<float>(engine::Screen::height())};
  Invoke("ReturnToPool", pool.animDuration);
}

// Leaves `screen` untouched and returns false when the shooter is gone or the projection yields no
// point, so callers must test the result before using it.
bool UIDamageText::AnchorPoint(engine::Vector3& screen) const {
  if (followsShooter_ && !shooterTransform) return false;
  const engine::Vector3 base = followsShooter_ ? shooterTransform->position() : worldPoint_;
  const auto point = HudProjection::BentToScreen(base + engine::Vector3::up() * kUp + engine::Vector3::forward() * kForward);
  if (!point) return false;
  screen = *point;
  return true;
}

void UIDamageText::Update() {
  if (!pool_) return;
  engine::Vector3 anchor;
  if (!AnchorPoint(anchor)) return;  // the shooter is gone: the text stays until it returns
  const UIDamageTextPool& pool = *pool_;
  timer += engine::Time::deltaTime;
  // A duration of zero counts as finished, which avoids the division.
  const float d = pool.animDuration > 0.f ? engine::Mathf::Clamp01(timer / pool.animDuration) : 1.f;
  const float m = Utils::GetLerpTime(d, pool.moveLerpType);
  const float drift = m * pool.moveSpeed;  // clamped by the blend: the drift completes at a third
  // The drift is added to a fresh anchor and not to the last position, so the text keeps up with a
  // moving shooter without adding up errors.
  transform().set_position({anchor.x + engine::Mathf::Lerp(0.f, animMove.x, drift),
                            anchor.y + engine::Mathf::Lerp(0.f, animMove.y, drift), anchor.z});
  const float scale = OutAndBack(pool.scaleRange, Utils::GetLerpTime(d, pool.scaleLerpType));
  transform().set_localScale({scale, scale, scale});
  if (text) {
    engine::Color c = color_;
    c.a = OutAndBack(pool.alphaRange, Utils::GetLerpTime(d, pool.alphaLerpType));
    text->set_color(c);
  }
}
