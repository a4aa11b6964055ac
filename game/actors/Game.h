#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/foundation/LerpType.h"

class IEnemy;
class IPlayer;

// The run session of the game scene: the mech, the run's experience and hit counter, the target
// arrow, the end of a run, and the save of an interrupted run when the application is paused or
// quits. Calls into the heads-up display, the popups and the profile go through RunHooks.
class Game : public engine::Behaviour {
 public:
  static Game* Instance() { return instance_.get(); }

  // The run tuning values; the asset manager's when the builder left it empty.
  std::shared_ptr<GameData> data;
  engine::Ref<engine::GameObject> dynamicCanvas;  // in-world widgets, shown while the mech lives
  float crosshairSpeed = 930.f;
  engine::Template* freezePrefab = nullptr;
  LerpType cameraLerpType = LerpType::SmootherStep;
  float cameraLerpTime = 1.f;
  engine::Ref<engine::Text> playerHPText;
  engine::Ref<engine::GameObject> targetArrow;
  float nukeStartHeight = 25.f;
  engine::Template* shieldPrefab = nullptr;

  // The mech: a component that implements IPlayer (an error and no mech otherwise).
  void SetPlayer(engine::Behaviour* mech);
  // The living mech's interface and transform; null without a mech.
  IPlayer* player() const;
  engine::Transform* playerTransform() const;

  // True from the scene's start (and each run's) until the match is over; every save of the run checks it.
  bool runLive() const { return runLive_; }
  // A new run in the same scene: live again until its match is over.
  void BeginRun() { runLive_ = true; }

  int hitsCount() const { return hitsCount_; }
  void set_hitsCount(int value) { hitsCount_ = value; }

  float xp() const { return xp_; }
  // Mirrors the value into GameProgress (xp and its SC share, both truncated), then the XP bar
  // and the token counter.
  void set_xp(float value);
  // A resumed run's experience, without writing GameProgress.
  void RestoreFromSavedGame(int xp);

  void RegisterBossLifebar(IEnemy& enemy);
  void DeregisterBossLifebar();

  void PlayerReset(engine::Vector3 pos);
  void HideTargetArrow();
  void UpdateTargetArrow(const engine::Transform& target);
  // Ends the run: the profile's "gameOver" (with a loaded profile), the results popup, and the
  // saved run deleted. Nothing is saved after it.
  void ShowMatchOver();

  static engine::Vector2 GetInputDelta();
  // The live session's run tuning values, or the defaults without a session.
  static const GameData& Tuning();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void SaveInterruptedRun();

  static inline engine::Ref<Game> instance_;
  engine::Ref<engine::Behaviour> playerComponent_;
  IPlayer* player_ = nullptr;
  bool runLive_ = true;
  int hitsCount_ = 0;
  float xp_ = 0.f;
};
