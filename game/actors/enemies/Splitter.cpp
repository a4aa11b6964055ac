/*
 * Runs a boss that breaks into smaller pieces, with one life bar fed by static sums that the
 * pieces share. OnEnable puts a piece back to phase 0 and sets it running; Activate then counts
 * it, scales it and, at phase 0, starts the fight. DoDamage takes a piece's loss off the shared
 * sum. OnDeath splits before it marks the piece dead, and OnDisable lowers the count and takes the
 * bar down at 0.
 */
#include "game/actors/enemies/Splitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/actors/Game.h"
#include "game/actors/IBulletWall.h"
#include "game/actors/RunHooks.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/foundation/MusicManager.h"

namespace {

template <class T>
T Phase(const std::vector<T>& list, int phase, T fallback) {
  // The sign is tested before the cast, since a negative phase would turn into a huge index.
  return phase >= 0 && phase < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(phase)] : fallback;
}

void ShowSums() {
  if (RunHooks::bossLifebarSum) RunHooks::bossLifebarSum(Splitter::hpSum, Splitter::maxHpSum);
}

}  // namespace

float Splitter::GetPhaseSize() const { return Phase(sizes, phaseId, 1.f); }
float Splitter::GetPhaseSpeed() const { return Phase(speeds, phaseId, 1.f); }
engine::Color Splitter::GetPhaseColor() const { return Phase(colors, phaseId, engine::Color::white()); }

void Splitter::OnEnable() {
  phaseId = 0;
  Enemy::OnEnable();
  if (!initialized) return;
  state = SplitterState::None;
  SetState(SplitterState::RunForward);
}

void Splitter::SetState(SplitterState next) {
  if (!Game::Instance() || isDead()) return;
  state = next;
  if (next != SplitterState::RunForward) return;
  running = true;
  SetRandomRotation();
  const engine::Vector2 range = enemyData().runDurationTime;
  timer = engine::Random::Range(range.x, range.y);
}

void Splitter::Activate() {
  if (!gameObject().activeInHierarchy()) return;
  Enemy::Activate();
  // counted_ pairs this increment with the decrement in OnDisable, so a second Activate does not
  // count the piece twice.
  if (!counted_) {
    counted_ = true;
    ++piecesAlive;
  }
  if (phaseId == 0) StartFight();
  transform().set_localScale(engine::Vector3::one() * GetPhaseSize());
}

void Splitter::StartFight() {
  maxHpSum = 0;
  // Phase p has 2^p pieces, each taken at this piece's maxHp(). With 100 hit points and splitCount
  // 2 the sum is 100 + 200 + 400 = 700.
  for (int p = 0; p <= splitCount; ++p) maxHpSum += maxHp() * (1 << p);
  hpSum = maxHpSum;
  if (Game* game = Game::Instance()) game->RegisterBossLifebar(*this);
  bossLifebar = true;
  ShowSums();
}

void Splitter::UpdateEnemy() {
  shooting = running = false;
  if (state == SplitterState::RunForward) {
    running = true;
    // The margin grows with the phase's scale: 0.5 at size 2 keeps the centre 1 unit inside the
    // limits.
    BossMoves::KeepInside(*this, margin * GetPhaseSize());
    if (!animLocomotion) {
      const float step = enemyData().speed * GetPhaseSpeed() * engine::Time::deltaTime;
      transform().set_position(transform().position() + transform().forward() * step);
      if (animator) animator->set_speed(GetPhaseSpeed());
    }
  }
  if (weapon) weapon->firing = shooting;
  if (animator) animator->SetBool("runForward", running);
}

void Splitter::DoDamage(int damage, bool critical) {
  const int before = hp();
  Enemy::DoDamage(damage, critical);
  if (!bossLifebar) return;
  // The difference is negative for a loss: going from 30 to 20 adds -10. Reading hp() back takes
  // in whatever Enemy::DoDamage made of the damage.
  hpSum += hp() - before;
  ShowSums();
}

void Splitter::OnDeath() {
  if (isDead()) return;
  // The split runs while this piece is still counted, so new pieces raise piecesAlive before
  // OnDisable lowers it and the bar stays up between phases.
  if (phaseId < splitCount && !forceDeath) Split();
  Unfreeze();
  usePathFinding = false;
  MarkDead(false, OnlyOneAlive());
  forceDeath = false;
  set_hp(0);
  if (weapon) weapon->firing = false;
  if (animator) animator->SetTrigger("death");
}

void Splitter::Split() {
  Unfreeze();
  EnemiesManager* manager = EnemiesManager::Instance();
  if (!manager) return;
  for (int i = 0; i < 2; ++i) {
    auto* piece = dynamic_cast<Splitter*>(manager->SpawnEnemy(enemyData().spawnColor, transform().position()));
    if (!piece) continue;
    // Set after the spawn because OnEnable resets it to 0, and before Activate, which would start
    // a new fight at phase 0 and takes the scale from it.
    piece->phaseId = phaseId + 1;
    piece->Activate();
  }
}

bool Splitter::OnlyOneAlive() const {
  const EnemiesManager* manager = EnemiesManager::Instance();
  return !manager || (manager->alive.size() == 1 && manager->alive.front().get() == this);
}

void Splitter::OnDisable() {
  Enemy::OnDisable();
  if (!counted_) return;
  counted_ = false;
  --piecesAlive;
  // The bar goes with the fight's last piece, whatever else still lives on the stage.
  if (piecesAlive == 0 && bossLifebar) EndFight();
}

void Splitter::EndFight() {
  if (Game* game = Game::Instance()) game->DeregisterBossLifebar();
  if (MusicManager* music = MusicManager::Instance()) music->FadeoutAndPlay(TrackType::Game);
  bossLifebar = false;
}

void Splitter::OnTriggerEnter(engine::Collider& other) {
  if (isDead()) return;
  Enemy::OnTriggerEnter(other);
  if (other.GetComponentInParent<IBulletWall>()) RotateOnCollision(other);
  BossMoves::ContactHit(*this, other, lastHitTime);
}
