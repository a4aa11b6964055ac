#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "game/data/GameProgress.h"
#include "game/foundation/PoolBase.h"
#include "game/stage/Stage.h"
#include "game/stage/StageBuilder.h"

class MountainGenerator;
class TutorialManager;

// The run flow through the stages of a game scene: the choice at scene start between the
// tutorial run, the menu and an offline run; the window of up to four stages laid end to end
// along +z (previous, current, next, the one after); the exits; saving after every stage; the
// end after the final stage; the way back to the menu.
class StageManager : public engine::Behaviour {
 public:
  StageManager();

  // The live manager of the game scene, or null.
  static StageManager* Instance() { return instance_.get(); }

  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<engine::Transform> enviroment;        // moved to the active stage's start
  engine::Ref<engine::GameObject> enviromentLimits;  // side walls, shown while the stage is narrow
  engine::Ref<MountainGenerator> mountainGenerator;
  engine::Ref<PoolBase> obstacleMesh;  // the stages' wall meshes
  engine::Ref<PoolBase> waterMesh;     // the stages' water meshes

  // The window of stages, oldest first.
  std::vector<std::unique_ptr<Stage>> stages;
  // Per world row z: the x of the first column left and right of the corridor.
  std::unordered_map<int, engine::Vector2Int> stageEdges;
  // The number of the stage being played; -4 to -1 are tutorial stages.
  int currentStage = 0;
  // The current run is a tutorial run; true until a scene start or a return to the menu clears it.
  static inline bool isTutorial = true;
  // Rows added behind the final stage, so the mountains close the world.
  static constexpr int kClosingRows = 30;

  // Main-thread milliseconds of the last ShowStage, by step (benchmarks read them).
  struct ShowStageTimes {
    double clear = 0.0;     // bullets, drops, effects, texts and, for a new window, the world
    double build = 0.0;     // the stages built (the builder's main-thread share)
    double mountains = 0.0;
    double activate = 0.0;  // the active stage, the next stage's first row, the camera
    double save = 0.0;      // the exits' refresh and the saved run
  };
  ShowStageTimes lastShowTimes;

  // The first stage of the window that is being played, or null.
  Stage* ActiveStage() const;
  // The difficulty level: the tester's while one is active, else the stage over the checked
  // stageLevelFrecuency (0 for tutorial stages and for a frequency below 1).
  int GetCurrentLevel() const;

  // Starts a run: a fresh one, or the saved one (refused, with a log, when it lies outside the
  // chapter).
  void OnStartGame(bool fromSaved);
  // Builds and shows the stage currentStage; past the final stage the run is won.
  void ShowStage(bool forced, bool fromSaved);
  void OnNextStage(bool forced);
  void OnPrevStage(bool forced);
  void OnKillAll();
  // Ends the run from the results and pause popups.
  void BackToMenu();
  // Re-evaluates every exit gate of the window.
  void StageExitRefresh();
  void ShowAbilityPopup();
  // Switches between the run and the menu; each step is guarded and logged on its own, and the
  // time scale always returns to the run's 1 when switching off.
  void ToggleGame(bool active);

  // Installs the exits' refresh, the run-flow hooks and, unless one is in place, the saved run's
  // source (abilities, hit points, tutorial flag).
  void Awake() override;
  // The scene start: the first tutorial run, the menu (offering a saved run) or, without a profile
  // and without a menu, an offline run. Idle without the scene's stage images.
  void Start() override;
  // Goes on with the build of the stage two ahead that a gate started, one step a frame.
  void Update() override;
  void OnDestroy() override;

 private:
  // The scene-start branches.
  void StartTutorialRun();
  void StartOfflineRun();
  // A saved run's stage, when the chapter holds it; none (logged) otherwise.
  bool ResumeSaved(int total);
  void RestoreSaved();
  void HideRunPieces();
  void HideTutorialTexts();
  void ResetWorld();
  void ClearForStage(bool forced, int n);
  void TrimWindow(int total);
  int GrowWindow(int n, int total, bool fromSaved);
  std::unique_ptr<Stage> BuildStage(int number, engine::Vector3 start, bool forceInitialStage);
  void SpawnMountains(bool finalBuilt);
  // Passing a gate inside a frame builds the stage two ahead over the next frames (one builder
  // step a frame, then its mountains), so that no frame holds the whole build.
  void StartStepBuild(int number, engine::Vector3 start, int total);
  void ContinueStepBuild();
  // Completes a build in steps at once: the window is whole before it changes again.
  void FinishStepBuild();
  void ShowActive(int n, bool forced);
  void PlaceCamera(const Stage& active, bool restart);
  void ShowTutorialText(const Stage& active);
  void EndRun();

  static inline engine::Ref<StageManager> instance_;
  std::optional<GameProgress::SavedGame> saved_;  // the run being resumed
  bool ownsRunState_ = false;
  bool ended_ = false;  // the final exit was passed (the match is over once)
  std::unique_ptr<StageBuilder> stepBuild_;  // the stage two ahead while it is built in steps
  int stepBuildFrame_ = -1;                  // the frame that started it; -1: none under way
  int stepBuildTotal_ = 0;
};
