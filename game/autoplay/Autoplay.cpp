/*
 * Plays a whole run by stepping the engine in a loop and reports how it ended. StartScene seeds
 * the random numbers, loads the scene and may shorten the chapter; Run then answers popups or
 * steers, steps one frame and checks for a passed gate, the run's end or a timeout. Record adds a
 * line to the course at each gate, and the digest is taken from that course plus the outcome. Much
 * of the state is static, so Reset belongs between two runs in one process.
 */
#include "game/autoplay/Autoplay.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/Game.h"
#include "game/actors/InputController.h"
#include "game/actors/IPlayer.h"
#include "game/actors/Player.h"
#include "game/actors/RunHooks.h"
#include "game/foundation/TimeScale.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/autoplay/AutoplayPopups.h"
#include "game/data/Const.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/foundation/utils/Utils.h"
#include "game/scenes/AssetTemplates.h"
#include "game/scenes/AudioTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PopupTemplates.h"
#include "game/stage/StageExit.h"
#include "game/stage/StageManager.h"
#include "game/actors/DropManager.h"
#include "game/actors/enemies/Bomber.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/actors/enemies/Splitter.h"
#include "game/stage/StageTextures.h"

namespace {

void StepFrame(float dt) {
  // Workers are joined before the step so that their real running time does not decide in which
  // frame their results show up, which would upset the digest.
  engine::MainThreadQueue::JoinWorkers();
  engine::Engine::Step(dt);
}

// The run's state after a gate, as the digest takes it.
std::string Record(const StageManager& flow, const Game& game, int frame) {
  // Builds fields split by colons and closed by a semicolon. Positions are rounded to hundredths,
  // so x = 3.456 is written as 346; a missing stage or mech just leaves its field out.
  std::string line = std::to_string(frame) + ":" + std::to_string(flow.currentStage);
  if (const Stage* stage = flow.ActiveStage()) line += ":" + stage->name;
  if (const engine::Transform* mech = game.playerTransform()) {
    const engine::Vector3 p = mech->position();
    line += ":" + std::to_string(std::lround(p.x * 100.f)) + "," + std::to_string(std::lround(p.z * 100.f));
  }
  if (const IPlayer* mech = game.player()) line += ":" + std::to_string(mech->hp());
  return line + ":" + std::to_string(GameProgress::xp) + ":" + std::to_string(GameProgress::SC) + ";";
}

// Lists what may still keep the stage from being cleared, for the report of a stuck run: pickups,
// crate, shut gate, drops and the living enemies with their rounded positions.
std::string Where(const StageManager& flow, const Game& game) {
  std::string where = "stage " + std::to_string(flow.currentStage);
  if (const Stage* stage = flow.ActiveStage()) {
    where += " (" + stage->name + ")";
    if (stage->hasPickups) where += " pickups left";
    if (stage->hasCrate) where += " a crate left";
    if (const auto* gate = dynamic_cast<const StageExit*>(stage->exit.get()); gate && !gate->isOpen()) where += " gate shut";
    if (const DropManager* drops = DropManager::Instance(); drops && drops->HasDropsOut()) where += " drops out";
    if (const EnemiesManager* enemies = EnemiesManager::Instance())
      for (const auto& enemy : enemies->alive)
        if (const Enemy* e = enemy.get())
          where += " " + e->gameObject().name() + " alive at " + std::to_string(std::lround(e->transform().position().x)) + "," +
                   std::to_string(std::lround(e->transform().position().z));
  }
  if (const engine::Transform* mech = game.playerTransform())
    where += " at " + std::to_string(std::lround(mech->position().x)) + "," + std::to_string(std::lround(mech->position().z));
  return where;
}

// A dead mech takes a revive while the run has one.
bool Revived(Game& game) {
  // Gives false when there is no mech, no security data or no revive left, which Run takes as the
  // end of the run. A revive is paid for before it is used.
  auto& security = PlayerProfile::gameSecurity;
  engine::Transform* at = game.playerTransform();
  Player* mech = at ? at->GetComponent<Player>() : nullptr;
  if (!mech || !security || security->revives <= 0) return false;
  --security->revives;
  mech->Revive(false);
  return true;
}

void StartScene(const Autoplay::Options& options) {
  // Seeding comes before the scene loads, so random draws made while it wakes also follow from the
  // seed.
  engine::Random::InitState(static_cast<int>(options.seed));
  game::RegisterScenes();
  game::RegisterAssetTemplates();
  game::RegisterAudioTemplates();
  game::RegisterPopupTemplates();
  engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Game));
  StepFrame(options.dt);  // the scene wakes; its run starts in the next frame
  StageTextures* textures = StageTextures::Instance();
  if (options.stageLevelFrecuency > 0 && textures && textures->gameData) {
    // The override goes into a copy, since other holders of the shared game data would otherwise
    // see the shorter chapter too.
    auto shorter = std::make_shared<GameData>(*textures->gameData);
    shorter->stageLevelFrecuency = options.stageLevelFrecuency;
    textures->gameData = shorter;
  }
}

}  // namespace

Autoplay::Result Autoplay::Run(const Options& options, const std::function<void(const Frame&)>& onFrame) {
  StartScene(options);
  Result result;
  AutoplayPilot pilot;
  AutoplayPopups popups;
  std::string course;
  float stageSeconds = 0.f;
  int lastStage = 0;
  for (int frame = 0;; ++frame) {
    StageManager* flow = StageManager::Instance();
    Game* game = Game::Instance();
    if (!flow || !game) break;
    IPlayer* mech = game->player();
    // Hit points are refilled before the step, so damage within one frame can still bring them
    // down.
    if (options.god && mech) mech->set_hp(mech->maxHp());
    if (mech && mech->isDead() && !Revived(*game)) {
      result.died = true;
      break;
    }
    // An answered popup has hidden the joystick: the drag starts again after it.
    if (popups.Answer()) pilot.Release();
    else pilot.Steer();
    StepFrame(options.dt);
    result.frames = frame + 1;
    result.seconds += options.dt;
    // lastStage starts at 0, so the first frame is left out: a run that begins on another stage
    // has not passed a gate.
    const bool passed = flow->currentStage != lastStage && frame > 0;
    if (passed) {
      course += Record(*flow, *game, frame);
      stageSeconds = 0.f;
    }
    lastStage = flow->currentStage;
    if (onFrame) onFrame({frame, passed, flow->currentStage});
    // Tested after the gate is recorded, so the gate that ends the run still enters the course.
    if (!game->runLive()) break;
    stageSeconds += options.dt;
    // The clock restarts at each gate. At the default 1/60 second step, 180 seconds come to about
    // 10,800 frames on one stage.
    if (stageSeconds > options.stageTimeout) {
      result.stuck = true;
      result.stuckAt = Where(*flow, *game);
      break;
    }
  }
  pilot.Release();
  StageManager* flow = StageManager::Instance();
  StageTextures* textures = StageTextures::Instance();
  // Stages count from 0 and GetTotalStages() gives the last index. If it gives 20 there are 21
  // stages, and the run is won once currentStage reaches 21, which also makes stagesCleared 21.
  result.totalStages = textures ? textures->GetTotalStages() + 1 : 0;
  result.stagesCleared = flow ? std::max(0, std::min(flow->currentStage, result.totalStages)) : 0;
  result.won = flow && textures && flow->currentStage > textures->GetTotalStages();
  // The outcome is hashed with the course, so two runs with the same gates but different ends
  // differ. A run that neither won nor died is hashed as "stuck", even if it ended without a
  // timeout. The first 32 characters are kept.
  result.digest = Ferrovane::Utils::Utils::SHA512(course + (result.won ? "won" : result.died ? "died" : "stuck")).substr(0, 32);
  return result;
}

void Autoplay::Reset() {
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  TimeScale::Reset();
  RunHooks::Reset();
  PlayerProfile::ResetForTests();
  GameProgress::Reset();
  StageManager::isTutorial = true;
  InputController::leftAxis = {};
  Const::godMode = false;
  // Shared by every piece of their kinds across runs; a fresh process starts them at 0.
  Bomber::rotCount = 0;
  // rotCount feeds the pieces' headings, so a value left over from an earlier run would change the
  // course for the same seed.
  Splitter::rotCount = 0;
  // A leftover count would keep the next fight from reaching 0 and taking its bar down.
  Splitter::piecesAlive = 0;
  Splitter::bossLifebar = false;
}

std::string Autoplay::Describe(const Result& result) {
  // The order settles overlaps: won goes before died, and died before stuck. "ended" is left for a
  // run that stopped with none of them set.
  const std::string outcome =
      result.won ? "won" : result.died ? "died" : result.stuck ? "stuck on " + result.stuckAt : "ended";
  return "stages cleared " + std::to_string(result.stagesCleared) + " of " + std::to_string(result.totalStages) + ", " +
         outcome + ", digest " + result.digest;
}
