/*
 * Drives a run through a sliding window of stages: usually the one just left, the active one and
 * up to two ahead. Starting a run or changing stage sets currentStage and calls ShowStage, which
 * clears leftovers, drops the oldest stage, builds further ones, raises the mountains, activates
 * the current stage and refreshes the gates. In a running game the stage furthest ahead is built
 * piecemeal from Update, and that build has to be finished before the window is changed again.
 * Other code reaches the manager through the RunHooks set in Awake. A stage that can't be built
 * ends the run.
 */
#include "game/stage/StageManager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/WorldBend.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/BallisticManager.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraManager.h"
#include "game/actors/DropManager.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/Player.h"
#include "game/actors/RunHooks.h"
#include "game/actors/TutorialManager.h"
#include "game/actors/VfxPools.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/MusicManager.h"
#include "game/foundation/TimeScale.h"
#include "game/online/MyProfile.h"
#include "game/scenes/GameScenes.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/MountainGenerator.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/StageExit.h"
#include "game/stage/StageTester.h"
#include "game/stage/StageTextures.h"
#include "game/stage/UnknownPool.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"

namespace {

using engine::Vector3;

constexpr const char* kTutorialKey = "tutorial";
constexpr float kAbilityPopupDelay = 0.5f;
constexpr float kBentCurvature = 20.f;
// Stages start one unit before the spot where the mech is put. With z -1 here, a new window can
// reset the mech to zero, matching the start plus one unit used for a forced stage in ShowActive.
const Vector3 kFirstStart{0.f, 0.f, -1.f};

// Main-thread milliseconds between laps.
class StepClock {
 public:
  double Lap() {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    // Each lap starts where the previous one ended, so the times ShowStage records do not overlap.
    last_ = now;
    return ms;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// One step of switching the game on or off: a failure is logged and the other steps still run.
template <class Step>
void Guarded(const char* what, Step&& step) {
  // Only exceptions derived from std::exception are caught here; others pass through and skip the
  // remaining steps.
  try {
    step();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("StageManager: switching the game could not ") + what + ": " + e.what());
  }
}

Player* Mech() {
  Game* game = Game::Instance();
  engine::Transform* at = game ? game->playerTransform() : nullptr;
  return at ? at->GetComponent<Player>() : nullptr;
}

// Supplies GameProgress with the live state of the run. Where a manager or the mech is missing,
// the matching field keeps its default.
GameProgress::RunState CurrentRunState() {
  GameProgress::RunState run;
  if (AbilitiesManager* abilities = AbilitiesManager::Instance()) run.abilities = abilities->GetAcquiredAbilitesNames();
  Game* game = Game::Instance();
  if (IPlayer* mech = game ? game->player() : nullptr) run.hp = mech->hp();
  run.tutorial = StageManager::isTutorial;
  return run;
}

void HideShotsAndDrops() {
  if (BallisticManager* bullets = BallisticManager::Instance()) bullets->HideAll();
  if (DropManager* drops = DropManager::Instance()) drops->DisableAllDrops();
  if (VfxBulletPool* pool = VfxBulletPool::Instance()) pool->HideAll();
  if (VfxGrenadePool* pool = VfxGrenadePool::Instance()) pool->HideAll();
  if (VfxMuzzlePool* pool = VfxMuzzlePool::Instance()) pool->HideAll();
}

void PlayMusic(TrackType track) {
  if (MusicManager* music = MusicManager::Instance()) music->Play(track);
}

void ShowMainMenu(bool shown) {
  if (UIMainMenu* menu = UIMainMenu::Instance()) menu->gameObject().SetActive(shown);
}

}  // namespace

StageManager::StageManager() {
  stages.reserve(3);
  stageEdges.reserve(1000);
}

// The hooks capture `this`, so they must not outlive the manager; OnDestroy clears them.
void StageManager::Awake() {
  instance_ = this;
  RegisterMethod("ShowAbilityPopup", [this] { ShowAbilityPopup(); });
  RunHooks::stageExitRefresh = [this] { StageExitRefresh(); };
  RunHooks::backToMenu = [this] { BackToMenu(); };
  RunHooks::startGame = [this](bool fromSaved) { OnStartGame(fromSaved); };
  RunHooks::prevStage = [this](bool forced) { OnPrevStage(forced); };
  RunHooks::nextStage = [this](bool forced) { OnNextStage(forced); };
  RunHooks::killAll = [this] { OnKillAll(); };
  // A provider that is already installed stays in place. ownsRunState_ remembers whether this
  // manager set it, so that OnDestroy removes only its own.
  if (!GameProgress::runState) {
    GameProgress::runState = CurrentRunState;
    ownsRunState_ = true;
  }
}

void StageManager::Update() {
  // A stepBuildFrame_ of 0 or more means that a build is pending. Waiting for a later frame keeps
  // the first step out of the frame that already paid for the stage change.
  if (stepBuildFrame_ >= 0 && engine::Time::frameCount > stepBuildFrame_) ContinueStepBuild();
}

void StageManager::OnDestroy() {
  // A pending build is dropped rather than finished, since there is no window left to take its
  // stage.
  stepBuild_.reset();
  stepBuildFrame_ = -1;
  // If another manager has become the instance, the hooks belong to that one and must stay.
  if (instance_.get() != this) return;
  instance_ = nullptr;
  RunHooks::stageExitRefresh = nullptr;
  RunHooks::backToMenu = nullptr;
  RunHooks::startGame = nullptr;
  RunHooks::prevStage = nullptr;
  RunHooks::nextStage = nullptr;
  RunHooks::killAll = nullptr;
  if (ownsRunState_) GameProgress::runState = nullptr;
}

Stage* StageManager::ActiveStage() const {
  for (const auto& stage : stages)
    if (stage->isActive) return stage.get();
  return nullptr;
}

int StageManager::GetCurrentLevel() const {
  if (const StageTester* tester = StageTester::Instance(); tester && tester->active) return tester->level;
  const int frequency = Game::Tuning().stageLevelFrecuency;
  // Guards the division below. With a frequency of 5, stage 12 is level 2; the tutorial's negative
  // stages are held at level 0.
  if (frequency < 1) return 0;
  return std::max(0, currentStage / frequency);
}

// ---- scene start

void StageManager::Start() {
  currentStage = 0;
  if (!StageTextures::Instance()) return;  // no stage images: the window is filled by hand
  // The tutorial starts for a loaded profile without experience, and only as long as the key that
  // StartTutorialRun writes is absent.
  if (PlayerProfile::loaded && !engine::PlayerPrefs::HasKey(kTutorialKey) && PlayerProfile::xp <= 0) {
    StartTutorialRun();
    return;
  }
  isTutorial = false;
  // Offline is the game scene on its own; behind a menu that has no profile (the menu opened by
  // itself) the run waits in the menu state.
  if (!PlayerProfile::loaded && !engine::SceneManager::GetSceneByBuildIndex(static_cast<int>(game::SceneIndex::Menu))) {
    StartOfflineRun();
    return;
  }
  ToggleGame(false);
  if (PlayerProfile::loaded && GameProgress::GetSavedGame())
    if (UIPopupManagerMain* popups = UIPopupManagerMain::Instance()) popups->ShowPopup(PopupType::ResumeProgress);
}

void StageManager::StartTutorialRun() {
  ShowMainMenu(false);
  OnStartGame(false);
  engine::PlayerPrefs::SetInt(kTutorialKey, 1);
  engine::PlayerPrefs::Save();
  if (MyProfile* profile = MyProfile::Instance()) profile->EnterGame(false);
}

void StageManager::StartOfflineRun() {
  // The run's own security block: one revive, stage images from a seed of the engine's source.
  PlayerProfile::gameSecurity.emplace(Ferrovane::Json::GameSecurity{});
  PlayerProfile::gameSecurity->random = Ferrovane::Utils::RandomNumberGenerator(-1);
  PlayerProfile::gameSecurity->revives = 1;
  // The security block has to be in place by now, because starting the run already draws stage
  // images.
  OnStartGame(false);
}

// ---- runs

void StageManager::OnStartGame(bool fromSaved) {
  // Starts a run from a clean slate: the end-of-run latch and any saved state are reset, and
  // ToggleGame empties the window, so ShowStage below sees no stages and builds a new one.
  ended_ = false;
  saved_.reset();
  ToggleGame(true);
  if (Game* game = Game::Instance()) {
    game->BeginRun();
    game->set_xp(0.f);
  }
  if (RunHooks::xpBarLevel) RunHooks::xpBarLevel(0);
  currentStage = isTutorial ? -4 : 0;
  StageTextures* textures = StageTextures::Instance();
  if (textures) textures->GenerateCandidates();
  // This has to precede ShowStage, because it sets the stage to build. When it fails, it has
  // already switched back to the menu, so there is nothing left to do here.
  if (fromSaved && !ResumeSaved(textures ? textures->GetTotalStages() : 0)) return;
  ShowStage(false, fromSaved);
  if (Player* mech = Mech()) mech->Revive(true);
  if (AbilitiesManager* abilities = AbilitiesManager::Instance()) abilities->ResetStats();
  if (UIPopupManagerGame* popups = UIPopupManagerGame::Instance()) popups->HideAllPopups();
  Game* game = Game::Instance();
  if (RunHooks::playerLifebar && game && game->player()) RunHooks::playerLifebar(game->player());
  // The saved abilities and hit points return only after Revive and ResetStats have run, as both
  // act on the same mech and its abilities.
  if (saved_) {
    RestoreSaved();
    return;
  }
  // Reached by new runs only; a resumed run has left above and gets no starting choice.
  if (PlayerProfile::GetSkillLevel(SkillType::Initial_Powerup) >= 0) Invoke("ShowAbilityPopup", kAbilityPopupDelay);
  GameProgress::SaveGame(0);
}

// Accepts saved stages from 0 up to total - 1. With a total of 0, which is also passed when there
// is no StageTextures, no saved run can be resumed. currentStage and saved_ are touched only after
// the check has passed.
bool StageManager::ResumeSaved(int total) {
  std::optional<GameProgress::SavedGame> saved = GameProgress::GetSavedGame();
  if (!saved) {
    engine::Debug::LogError("StageManager: there is no saved run to resume");
  } else if (saved->stage < 0 || saved->stage >= total) {
    engine::Debug::LogError("StageManager: the saved run's stage " + std::to_string(saved->stage) +
                            " lies outside the chapter's stages 0 to " + std::to_string(total - 1) +
                            "; it is not resumed");
    saved.reset();
  }
  if (!saved) {
    ToggleGame(false);
    ShowMainMenu(true);
    return false;
  }
  currentStage = saved->stage;
  isTutorial = saved->tutorial;
  if (StageTextures* textures = StageTextures::Instance()) textures->ConsumeTextures(currentStage);
  saved_ = std::move(saved);
  return true;
}

// The loot first, then the abilities (which may raise the maximum), then the hit points; the
// resumed stage is saved only once all of it is back.
void StageManager::RestoreSaved() {
  const GameProgress::SavedGame saved = *saved_;
  // Cleared before restoring, so the saved state is applied once; the copy above keeps it
  // readable.
  saved_.reset();
  GameProgress::RestoreFromSaved(saved);
  if (Game* game = Game::Instance()) game->RestoreFromSavedGame(saved.xp);
  if (AbilitiesManager* abilities = AbilitiesManager::Instance()) abilities->RestoreAbilities(saved.abilities);
  Game* game = Game::Instance();
  // Saved hit points of 0 or less are ignored, which leaves the mech with those it got from
  // Revive.
  if (IPlayer* mech = game ? game->player() : nullptr; mech && saved.hp > 0) mech->set_hp(saved.hp);
  GameProgress::SaveGame(currentStage);
}

void StageManager::BackToMenu() {
  isTutorial = false;
  // Without a profile the game doesn't go to the menu: a new run starts at once with its single
  // revive renewed.
  if (!PlayerProfile::loaded) {
    if (PlayerProfile::gameSecurity) PlayerProfile::gameSecurity->revives = 1;
    OnStartGame(false);
    return;
  }
  ShowMainMenu(true);
  ToggleGame(false);
  GameProgress::DeleteSavedGame();
}

// The count may pass the last stage here; ShowStage takes that as the end of the run.
void StageManager::OnNextStage(bool forced) {
  ++currentStage;
  ShowStage(forced, false);
}

void StageManager::OnPrevStage(bool forced) {
  currentStage = std::max(0, currentStage - 1);
  ShowStage(forced, false);
}

void StageManager::OnKillAll() {
  if (EnemiesManager* enemies = EnemiesManager::Instance()) enemies->KillAll();
}

void StageManager::ShowAbilityPopup() {
  if (UIPopupManagerGame* popups = UIPopupManagerGame::Instance()) popups->ShowPopup(PopupType::StartAbility);
}

// A gate is told whether its stage is the active one, so this has to run again whenever the active
// stage or the window changes. Exits that are not a StageExit are skipped.
void StageManager::StageExitRefresh() {
  for (const auto& stage : stages)
    if (auto* gate = dynamic_cast<StageExit*>(stage->exit.get()))
      gate->TryToActivate(stage->isActive, stage->hasPickups || stage->hasCrate);
}

// ---- switching the game on and off

void StageManager::ToggleGame(bool active) {
  Guarded("change the active scene", [active] {
    const auto index = static_cast<int>(active ? game::SceneIndex::Game : game::SceneIndex::Menu);
    if (engine::Scene* scene = engine::SceneManager::GetSceneByBuildIndex(index)) engine::SceneManager::SetActiveScene(*scene);
  });
  Guarded("bend the world", [active] { engine::WorldBend::set_curvature(active ? kBentCurvature : 0.f); });
  Guarded("show the cameras", [active] {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->gameObject().SetActive(active);
  });
  Guarded("remove the stages", [this] {
    // A half-built stage would otherwise be pushed into the next run's window. The mountains that
    // finishing it may spawn are hidden again by HideRunPieces further down.
    FinishStepBuild();
    for (const auto& stage : stages) stage->Deactivate();
    stages.clear();
  });
  Guarded("switch the music", [active] { PlayMusic(active ? TrackType::Game : TrackType::Home); });
  Guarded("clear the run's pieces", [this] { HideRunPieces(); });
  // Whichever way the run switches, the last run's due level-up choice and banners go with it.
  Guarded("drop the last run's level-ups and banners", [] {
    if (RunHooks::cancelLevelUps) RunHooks::cancelLevelUps();
    if (RunHooks::hideStageBanners) RunHooks::hideStageBanners();
  });
  if (!active) {
    // A popup still waiting for its delay would otherwise appear over the menu.
    CancelInvoke("ShowAbilityPopup");
    TimeScale::ResumeAll();
    TimeScale::SetRunFactor(1.f);
  }
}

// Bullets, effects, drops (with their pending bursts), enemies (hidden: a kill would pay loot
// and heal into the next run), texts, edges, meshes, obstacles, mountains, markers, life bars.
void StageManager::HideRunPieces() {
  HideShotsAndDrops();
  if (EnemiesManager* enemies = EnemiesManager::Instance()) enemies->HideAll();
  HideTutorialTexts();
  ResetWorld();
}

void StageManager::HideTutorialTexts() {
  if (tutorialManager) tutorialManager->HideAllTexts();
}

void StageManager::ResetWorld() {
  // New stages write their rows by world z, so edges of an earlier window would mix with theirs.
  stageEdges.clear();
  if (obstacleMesh) obstacleMesh->HideAll();
  if (waterMesh) waterMesh->HideAll();
  if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->HideAll();
  if (EnemiesManager* enemies = EnemiesManager::Instance()) enemies->HideAll();
  if (DynamicObstacleManager* hazards = DynamicObstacleManager::Instance()) hazards->HideAll();
  if (mountainGenerator) mountainGenerator->HideAll();
  if (UnknownPool* markers = UnknownPool::Instance()) markers->HideAll();
  if (RunHooks::detachAllLifebars) RunHooks::detachAllLifebars();
}

// ---- the window of stages

void StageManager::ShowStage(bool forced, bool fromSaved) {
  // The window has to be complete before its size is read, since trimming, growing and the choice
  // of the active stage all depend on it. If the player is faster than the step build, the
  // remaining steps run here in one go.
  FinishStepBuild();
  StageTextures* textures = StageTextures::Instance();
  const int total = textures ? textures->GetTotalStages() : 0;
  // The stage numbered total is still playable; only going past it ends the run. Holding the
  // number at total + 1 stops further calls from raising it without limit.
  if (currentStage > total) {
    currentStage = total + 1;
    EndRun();
    return;
  }
  StepClock clock;
  // The size before trimming; 0 marks a new window for the steps below.
  const auto n = static_cast<int>(stages.size());
  ClearForStage(forced, n);
  lastShowTimes.clear = clock.Lap();
  const int built = GrowWindow(n, total, fromSaved);
  lastShowTimes.build = clock.Lap();
  // BuildStage has already ended the run, so no stage is activated and nothing is saved.
  if (built < 0) return;
  // Only a final stage built in this very call is closed off here. One that is built in steps gets
  // its closing rows from ContinueStepBuild.
  SpawnMountains(built > 0 && stages.back()->stageNumber == total);
  lastShowTimes.mountains = clock.Lap();
  ShowActive(n, forced);
  lastShowTimes.activate = clock.Lap();
  // Has to follow ShowActive, because the gates ask whether their stage is active.
  StageExitRefresh();
  // A resumed stage is saved once the run's loot and abilities are back.
  if (!fromSaved) GameProgress::SaveGame(currentStage - 1);
  lastShowTimes.save = clock.Lap();
}

// Steps 2 to 8 before the builds: shots and drops, a forced stage's enemies, the texts, a new
// window's world, the oldest stage beyond the previous one.
void StageManager::ClearForStage(bool forced, int n) {
  Game* game = Game::Instance();
  if (game) game->set_hitsCount(0);
  HideShotsAndDrops();
  if (forced) {
    // Enemies that are skipped still pay experience, so they are counted before the kill below
    // brings the number to zero. With an xpDrop of 2 and five enemies alive, the run gains 10.
    // Whatever the kills drop is then removed.
    if (game) game->set_xp(game->xp() + Game::Tuning().xpDrop * static_cast<float>(RunHooks::EnemiesAlive()));
    OnKillAll();
    if (DropManager* drops = DropManager::Instance()) drops->DisableAllDrops();
  }
  HideTutorialTexts();
  if (n == 0) {
    if (enviroment) enviroment->set_position(Vector3::zero());
    ResetWorld();
    if (game) game->PlayerReset(Vector3::zero());
  }
  StageTextures* textures = StageTextures::Instance();
  TrimWindow(textures ? textures->GetTotalStages() : 0);
  // After trimming, the front stage is the one being left, so its remaining enemies go.
  if (n != 0) stages.front()->ClearEnemies();
}

void StageManager::TrimWindow(int total) {
  const std::size_t size = stages.size();
  // Keeps the active stage in second place. Going from stage 0 to 1, the window 0, 1, 2 stays
  // whole; going to stage 2, the window 0 to 3 loses stage 0. On reaching the final stage there
  // are three stages and none is added, so the oldest must go even then, or the second place would
  // hold the stage before it.
  if (size <= 3 && !(currentStage == total && size > 2)) return;
  // Taken out of the list first, so that `others` names just the stages that remain. The stage
  // itself is destroyed when this method returns.
  std::unique_ptr<Stage> oldest = std::move(stages.front());
  stages.erase(stages.begin());
  std::vector<Stage*> others;
  for (const auto& stage : stages) others.push_back(stage.get());
  oldest->Deactivate(others);
}

// A new window holds the current stage and the next; every call adds the one two ahead, never
// past the final stage. Returns how many stages were built, or -1 when the run had to end.
int StageManager::GrowWindow(int n, int total, bool fromSaved) {
  int built = 0;
  // Each stage starts where the previous one ends, so they must be appended in order. `built`
  // counts finished stages only, not one that is started in steps.
  auto append = [&](int number, Vector3 start, bool forceInitial) {
    std::unique_ptr<Stage> stage = BuildStage(number, start, forceInitial);
    if (!stage) return false;
    stages.push_back(std::move(stage));
    ++built;
    return true;
  };
  // A run starting at stage 0 builds stages 0 and 1 here and stage 2 below, all at once, since
  // ShowActive needs a finished stage to show.
  if (n == 0) {
    if (!append(currentStage, kFirstStart, fromSaved)) return -1;
    if (currentStage + 1 <= total && !append(currentStage + 1, stages.back()->endPosition, false)) return -1;
  }
  if (total < currentStage + 2) return built;
  // An existing window already holds the stage to be shown next, so the one two ahead can wait for
  // the following frames. Outside a frame it is built at once.
  if (n != 0 && engine::Engine::isInFrame()) {
    StartStepBuild(currentStage + 2, stages.back()->endPosition, total);
    return built;
  }
  if (!append(currentStage + 2, stages.back()->endPosition, false)) return -1;
  return built;
}

void StageManager::StartStepBuild(int number, Vector3 start, int total) {
  StageTextures* textures = StageTextures::Instance();
  stepBuild_ = textures ? textures->StartBuild(number, start, false) : nullptr;
  // stepBuildFrame_ is still -1 at this point, so after a failed start Update has nothing to
  // continue.
  if (!stepBuild_) {
    engine::Debug::LogError("StageManager: stage " + std::to_string(number) + " could not be built; the run ends");
    EndRun();
    return;
  }
  stepBuildFrame_ = engine::Time::frameCount;
  stepBuildTotal_ = total;
}

// The builder's steps, then (in the frame after the last) the mountains up to the new stage.
void StageManager::ContinueStepBuild() {
  // stepBuildFrame_ and stepBuild_ together give three states: a builder means steps remain, no
  // builder with a frame of 0 or more means the mountains are due, and -1 means idle. Raising the
  // mountains in a call of their own keeps them out of the builder's last step.
  if (stepBuild_) {
    if (!stepBuild_->Step()) return;
    stages.push_back(stepBuild_->TakeStage());
    stepBuild_.reset();
    // The new stage's gate has not been set yet; this closes it, as its stage is not the active
    // one.
    StageExitRefresh();
    return;
  }
  stepBuildFrame_ = -1;
  SpawnMountains(!stages.empty() && stages.back()->stageNumber == stepBuildTotal_);
}

// Ends because every build reaches the mountain call, which sets the frame to -1. With nothing
// pending, it does nothing.
void StageManager::FinishStepBuild() {
  while (stepBuildFrame_ >= 0) ContinueStepBuild();
}

std::unique_ptr<Stage> StageManager::BuildStage(int number, Vector3 start, bool forceInitialStage) {
  StageTextures* textures = StageTextures::Instance();
  std::unique_ptr<Stage> stage = textures ? textures->GenerateFromImage(number, start, forceInitialStage) : nullptr;
  if (!stage) {
    engine::Debug::LogError("StageManager: stage " + std::to_string(number) + " could not be built; the run ends");
    EndRun();
  }
  return stage;
}

void StageManager::SpawnMountains(bool finalBuilt) {
  const Vector3 end = stages.back()->endPosition;
  const int z0 = engine::Mathf::RoundToInt(end.z);
  int limit = z0;
  if (finalBuilt) {
    const auto x = static_cast<int>(end.x);
    // Closes the corridor behind the final gate. Stored edges lie one column outside the open
    // tiles, so a corridor of one tile at x 0 would be {-1, 1}; the pair {0, 1} leaves no column
    // in between.
    for (int z = z0; z < z0 + kClosingRows; ++z) stageEdges[z] = {x, x + 1};
    limit = z0 + kClosingRows;
  }
  if (mountainGenerator) mountainGenerator->Spawn(stageEdges, limit);
}

void StageManager::ShowActive(int n, bool forced) {
  // A new window shows its first stage. Later the stage being left still comes first, so the
  // active one is second: in the window 1, 2, 3, 4 that is stage 2.
  const std::size_t index = n != 0 && stages.size() > 1 ? 1 : 0;
  Stage& active = *stages[index];
  if (enviroment) enviroment->set_position(active.startPosition);
  if (enviromentLimits) enviromentLimits->SetActive(!active.isHorizontal);
  active.Activate();
  if (active.isBoss && RunHooks::bossIntro) RunHooks::bossIntro();
  if (index + 1 < stages.size()) stages[index + 1]->EnableFirstColliderLayer();
  Game* game = Game::Instance();
  // A mech that walked through the gate keeps its place; only a forced change moves it, to one
  // unit past the stage's start.
  if (forced && game) game->PlayerReset(active.startPosition + Vector3{0.f, 0.f, 1.f});
  PlaceCamera(active, n == 0 || forced);
  ShowTutorialText(active);
}

void StageManager::PlaceCamera(const Stage& active, bool restart) {
  CameraManager* cameras = CameraManager::Instance();
  engine::Camera* first = cameras ? cameras->cameras[0].get() : nullptr;
  CameraFollow* follow = first ? first->GetComponent<CameraFollow>() : nullptr;
  if (!follow) return;
  // The camera starts afresh only when the mech was moved. After a normal passage it carries on,
  // with the heal view if the stage holds pickups.
  if (restart) follow->Restart();
  else if (active.hasPickups) follow->OnHealCameraEnter();
  follow->SetMode(active.isHorizontal ? MoveType::Free : MoveType::Vertical, active.startPosition.x, active.xLimits);
}

void StageManager::ShowTutorialText(const Stage& active) {
  if (!isTutorial || !tutorialManager) return;
  // Tutorial runs start at stage -4, so stages -4 to -1 use texts 0 to 3. A stage without a
  // matching text shows none.
  const int id = active.stageNumber + 4;
  if (id < 0 || id >= static_cast<int>(tutorialManager->tutorialTexts.size())) return;
  tutorialManager->ShowText(id, active.startPosition + (active.endPosition - active.startPosition) * 0.3f);
}

// The final exit, or a stage that cannot be built: the match is over, once.
void StageManager::EndRun() {
  // Several paths can lead here, such as a failed build and a later step past the last stage. The
  // latch keeps the match-over screen to one showing until OnStartGame resets it.
  if (ended_) return;
  ended_ = true;
  if (Game* game = Game::Instance()) game->ShowMatchOver();
}
