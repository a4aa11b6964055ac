#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "game/data/ChapterData.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/foundation/PoolBase.h"
#include "game/foundation/utils/RandomNumberGenerator.h"
#include "game/stage/ObstacleType.h"
#include "game/stage/Stage.h"
#include "game/stage/StageImage.h"
#include "game/stage/StageLegend.h"

// The stage images of the game scene: the colour legend, the chapters and the rule that turns a
// stage number into an image, drawing mob and boss images without repeats from the run's seeded
// generator (the run always plays the first chapter); and the stage builder, which turns an image
// into a Stage standing in the world.
//
// A build reaches the scene through: StageManager::Instance() (its stageEdges), ObstacleManager
// (collider-block, gate, pickup and water-edge pools), DynamicObstacleManager (hazards and saw
// rails), EnemiesManager (enemies and their data), AbilitiesManager (pickup abilities),
// UnknownPool (unknown-pixel markers) and the two mesh pools below. A missing one is logged and
// its part of the stage is skipped.
class StageBuilder;

class StageTextures : public engine::Behaviour {
 public:
  engine::Color32 colorGround = StageLegend::ground;
  engine::Color32 colorObstacle = StageLegend::obstacle;
  engine::Color32 colorObstacleWater = StageLegend::water;
  engine::Color32 colorObstacleExit = StageLegend::exit;
  engine::Color32 colorRandomEnemy = StageLegend::randomEnemy;
  engine::Color32 colorRandomPickup = StageLegend::randomPickup;
  engine::Color32 colorArcade = StageLegend::arcade;
  engine::Color32 sawColor = StageLegend::saw;

  std::vector<std::shared_ptr<ChapterData>> chapters;  // from AssetManager when created
  std::shared_ptr<ChapterData> tutorial;              // from AssetManager when created
  std::vector<std::shared_ptr<const StageImage>> heals;  // scene data
  std::shared_ptr<const StageImage> initialStage;        // scene data
  // The run's tuning (healFrecuency, bossFrecuency, stageLevelFrecuency); AssetManager's when created.
  std::shared_ptr<const GameData> gameData;
  // The run flow's mesh pools (ProceduralMesh items: cube for walls, plane for water), set by the
  // scene builder.
  engine::Ref<PoolBase> obstacleMesh;
  engine::Ref<PoolBase> waterMesh;

  // Per mob level, the indices into its options not yet drawn in this run.
  std::vector<std::vector<int>> candidates;
  // The indices into boss not yet drawn in this run.
  std::vector<int> bossCandidates;

  // The scene's component, or null.
  static StageTextures* Instance() { return instance_.get(); }

  // Sets Instance, takes the chapters, the tutorial and the tuning from AssetManager, logs
  // "Awake <name>" and checks the data (see valid()).
  void Awake() override;

  // The first chapter's mob levels, boss images and final boss (empty or null without chapters).
  const std::vector<Stages>& mobs() const;
  const std::vector<std::shared_ptr<const StageImage>>& boss() const;
  std::shared_ptr<const StageImage> finalBoss() const;

  // Called at the start of every run: refills the draw pools, after checking the data again.
  void GenerateCandidates();
  // The number of the final (final-boss) stage: stageLevelFrecuency × the mob levels, or
  // 2147483647 while an active stage tester is present.
  int GetTotalStages() const;
  // The image of stage `stage`; isBoss tells whether it is a boss stage. Null, with a logged
  // error, when the data was rejected or the stage has no mob level.
  std::shared_ptr<const StageImage> GetRandomStageTexture(int stage, bool& isBoss);
  // Replays the draws of stages 0 to `stage` and drops the images (resuming a saved run).
  void ConsumeTextures(int stage);

  // Builds stage number `stage` with its bottom row at startPosition, from the initial-stage image
  // when forceInitialStage is set (the first stage of a resumed run), else from the texture
  // choice. Writes one edge row per image row into StageManager::stageEdges, shows the stage's
  // items, starts the wall and water mesh builds and the navigation-mesh bake (added by
  // Stage::Activate). Null, with a logged error and nothing shown, when the stage has no image or
  // the image is unusable (not exactly one exit, or it is not in the top row): the run flow ends
  // the run then.
  std::unique_ptr<Stage> GenerateFromImage(int stage, engine::Vector3 startPosition, bool forceInitialStage);
  // The same from a given image (the texture choice already made).
  std::unique_ptr<Stage> GenerateFromImage(const StageImage& image, int stage, engine::Vector3 startPosition, bool isBoss);
  // The same build, to be run in steps (StageBuilder::Step), one a frame; null as above.
  std::unique_ptr<StageBuilder> StartBuild(int stage, engine::Vector3 startPosition, bool forceInitialStage);

  // The build's steps, each for one tile of `controller`.
  // A static item of the pool of oType at pos, no rotation, recorded in the stage; null without one.
  PoolItem* SpawnObstacle(ObstacleType oType, engine::Vector3 pos, Stage& controller);
  // An enemy of the kind whose spawn colour is eType; false when the manager gives none.
  bool SpawnEnemy(engine::Color32 eType, engine::Vector3 pos, Stage& controller);
  // A hazard of the kind whose spawn colour is eType; spawnObstacle tells whether it stands on a
  // wall block. A crate sets hasCrate. False when no hazard of that colour exists.
  bool SpawnDynamicObstacle(engine::Color32 eType, engine::Vector3 pos, Stage& controller, bool& spawnObstacle);
  // An ability pickup for colorRandomPickup (an ability drawn there) or an ability's colour.
  bool SpawnPickup(engine::Color32 pType, engine::Vector3 pos, Stage& controller);
  // A water-edge item on each open side of every water tile (not recorded in the stage).
  void SetupWaterEdges(const Stage& controller);
  // One saw rail per chain of saw tiles (SawChains), recorded in the stage; a missing saw kind
  // skips the rail with a logged error.
  void SetupSaws(const std::vector<engine::Vector3>& sawPos, Stage& controller);
  // The spawn colour of a random enemy kind of that difficulty (the engine's unseeded draws, not
  // the run's generator), or (0, 0, 0, 0) with a logged error when there is none.
  engine::Color32 GetRandomEnemyType(EnemyDifficulty eDifficulty) const;

  // Whether the chapter, tutorial, scene images and tuning can serve a run: every mob level has
  // options, there are boss, heal, initial and final-boss images, no image is missing and every
  // frequency is at least 1. Anything else is logged as an error when the data is checked.
  bool valid() const { return valid_; }

 private:
  std::unique_ptr<StageBuilder> MakeBuilder(const StageImage& image, int stage, engine::Vector3 startPosition, bool isBoss,
                                            std::shared_ptr<const StageImage> keep);
  // Logs every problem; true when there is none.
  bool CheckData();
  Ferrovane::Utils::RandomNumberGenerator& Random();
  // Draws an entry of `pool` and removes it; with the pool empty, any index below `count`;
  // -1 when count is 0.
  int Draw(std::vector<int>& pool, std::size_t count);
  // images[index], or null with a logged error when there is no such image.
  std::shared_ptr<const StageImage> Pick(const std::vector<std::shared_ptr<const StageImage>>& images, int index,
                                         int stage, const char* kind) const;

  bool valid_ = false;
  // The tuning as checked, so a later change of gameData cannot bring in a zero divisor.
  int healFrecuency_ = 0;
  int bossFrecuency_ = 0;
  int stageLevelFrecuency_ = 0;
  std::optional<Ferrovane::Utils::RandomNumberGenerator> offlineRandom_;
  static inline engine::Ref<StageTextures> instance_;
};
