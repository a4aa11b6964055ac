#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color32.h"
#include "game/data/ChapterData.h"
#include "game/data/GameData.h"
#include "game/foundation/utils/RandomNumberGenerator.h"
#include "game/stage/StageImage.h"
#include "game/stage/StageLegend.h"

// The stage images of the game scene: the colour legend, the chapters and the rule that turns a
// stage number into an image, drawing mob and boss images without repeats from the run's seeded
// generator. The run always plays the first chapter.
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

  // Whether the chapter, tutorial, scene images and tuning can serve a run: every mob level has
  // options, there are boss, heal, initial and final-boss images, no image is missing and every
  // frequency is at least 1. Anything else is logged as an error when the data is checked.
  bool valid() const { return valid_; }

 private:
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
