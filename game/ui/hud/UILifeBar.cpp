/*
 * Draws hit points as a fill and follows a bound target on the screen. The Register methods set
 * the maximum before the hit points, because set_hp divides by it. Each set_hp ends the running
 * ghost and may start a new one, so at most one ghost routine runs. An enemy and a player are not
 * bound together: binding one clears the other.
 */
#include "game/ui/hud/UILifeBar.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/actors/IPlayer.h"
#include "game/actors/enemies/Splitter.h"
#include "game/actors/enemies/Enemy.h"
#include "game/ui/hud/HudProjection.h"

namespace {

constexpr float kHeightAboveTarget = 2.2f;
constexpr float kGhostSpeed = 2.f;  // the ghost is gone after half a second

}  // namespace

void UILifeBar::Awake() {
  if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
}

void UILifeBar::Start() {
  if (!tmpFill) {
    engine::Debug::Log("could not find tmpFill");
    return;
  }
  tmpFill->set_fillAmount(0.f);
  tmpFillStartPos = tmpFill->rectTransform().anchoredPosition().x;
}

// The old value is compared before it is overwritten. With a maximum of 100, going from 80 to 50
// calls Ghost(30, 80), and the fill drops to 0.5 at once.
void UILifeBar::set_hp(float value) {
  StopGhost();
  if (value < _hp && _hp > 0.f && gameObject().activeInHierarchy()) ghost_ = StartRoutine(Ghost(_hp - value, _hp));
  _hp = value;
  if (fill) fill->set_fillAmount(maxHp != 0.f ? value / maxHp : 0.f);
}

void UILifeBar::StopGhost() {
  if (tmpFill) tmpFill->set_fillAmount(0.f);
  // A stopped routine no longer reaches its own end, so the ghost's fill is cleared by hand above.
  if (!ghost_.done()) StopRoutine(ghost_);
  ghost_ = {};
}

engine::Routine UILifeBar::Ghost(float amount, float oldHp) {
  if (!tmpFill) co_return;
  if (maxHp == 0.f) {
    engine::Debug::Log("maxHp is zero");
    co_return;
  }
  const float start = amount / maxHp;
  engine::RectTransform& ghost = tmpFill->rectTransform();
  const float width = ghost.rect().width;
  // Places the ghost where the remaining fill ends: for 80 minus 30 of 100, half the width from
  // the start. A hit larger than the old hit points is held at the start, not left of it.
  ghost.set_anchoredPosition({tmpFillStartPos + std::max(oldHp - amount, 0.f) * width / maxHp, 0.f});
  tmpFill->set_fillAmount(start);
  for (float progress = 0.f; progress < 1.f;) {
    co_await engine::NextFrame{};
    progress += kGhostSpeed * engine::Time::deltaTime;
    tmpFill->set_fillAmount(engine::Mathf::Lerp(start, 0.f, progress));
  }
}

void UILifeBar::RegisterEnemy(Enemy& enemy) {
  maxHp = static_cast<float>(enemy.maxHp());
  set_hp(static_cast<float>(enemy.hp()));
  // set_hp may have taken the gap to the previous owner's hit points for damage, so that ghost is
  // dropped.
  StopGhost();
  enemy_ = &enemy;
  player_ = nullptr;
  gameObject().SetActive(true);
}

void UILifeBar::RegisterEnemy(Splitter&) {
  enemy_ = nullptr;  // the bar follows the fight, not one piece
  player_ = nullptr;
  StopGhost();
  ShowSum(Splitter::hpSum, Splitter::maxHpSum);
  gameObject().SetActive(true);
}

void UILifeBar::ShowSum(int hp, int max) {
  maxHp = static_cast<float>(max);
  set_hp(static_cast<float>(hp));
}

void UILifeBar::RegisterPlayer(IPlayer& player) {
  enemy_ = nullptr;
  // A player that is not a Behaviour gives null here; the bar then shows its hit points but
  // follows nothing.
  player_ = dynamic_cast<engine::Behaviour*>(&player);
  maxHp = static_cast<float>(player.maxHp());
  set_hp(static_cast<float>(player.hp()));
}

void UILifeBar::DeregisterEnemy() {
  enemy_ = nullptr;
  gameObject().SetActive(false);
}

// Null never matches, so an unbound bar is not found by a null enemy.
bool UILifeBar::Shows(const IEnemy* enemy) const { return enemy && enemy_ && enemy_.get() == enemy; }

void UILifeBar::LateUpdate() {
  if (isStatic) return;
  if (enemy_) Follow(enemy_->transform());
  if (player_) Follow(player_->transform());
}

void UILifeBar::Follow(const engine::Transform& target) {
  const auto at = HudProjection::BentToScreen(target.position() + target.up() * kHeightAboveTarget);
  // Without a projected point the bar keeps its last position.
  if (at) transform().set_position(*at);
}
