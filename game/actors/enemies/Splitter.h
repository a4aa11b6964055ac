#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "game/actors/enemies/BossMoves.h"
#include "game/actors/enemies/Enemy.h"

// A boss in pieces: each piece runs straight, bouncing off walls and the stage's limits, and a
// piece below the last phase splits into two pieces of the next phase when it dies. The first
// piece puts the hit points of all pieces to come on the boss bar, which every piece's loss
// lowers and which goes with the last piece.
class Splitter : public Enemy {
 public:
  enum class SplitterState { None = 0, Idle = 1, RunForward = 2 };

  static inline int hpSum = 0;  // hit points left over all pieces of the fight
  static inline int maxHpSum = 0;  // hit points of all pieces, set by the fight's first piece
  static inline bool bossLifebar = false;  // the fight's boss bar is up
  static inline int rotCount = 0;  // shared by every piece, never reset
  static inline int piecesAlive = 0;  // activated pieces not yet hidden

  int splitCount = 2;
  std::vector<engine::Color> colors;
  std::vector<float> sizes;  // uniform scale per phase; splitCount + 1 entries
  std::vector<float> speeds;  // speed factor per phase; splitCount + 1 entries
  int phaseId = 0;
  bool shooting = false;
  bool running = false;
  SplitterState state = SplitterState::None;
  float lastHitTime = BossMoves::kNeverHit;
  float margin = 0.5f;  // the body's half width at the stage's limits, at scale 1

  void SetState(SplitterState next);
  void NextEnemyState() { SetState(SplitterState::RunForward); }
  void SetRandomRotation() { BossMoves::SetDiagonalHeading(*this, rotCount); }
  void RotateOnCollision(const engine::Collider& other) { BossMoves::RotateOnCollision(*this, other); }
  // The phase's entries; 1 (or white) where the lists fall short.
  float GetPhaseSize() const;
  float GetPhaseSpeed() const;
  engine::Color GetPhaseColor() const;

  void Activate() override;
  void UpdateEnemy() override;
  void DoDamage(int damage, bool critical) override;
  void OnDeath() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void StartFight();
  void EndFight();
  void Split();
  bool OnlyOneAlive() const;

  bool counted_ = false;
};
