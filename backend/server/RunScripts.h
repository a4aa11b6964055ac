#pragma once

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// The run: "getEnergy" (the energy record brought up to date), "enterGame" (takes a run's energy
// and hands out the run's security block) and "gameOver" (credits the run's loot once, after its
// request hash and the bounds of what one run can earn are checked).
class RunScripts {
 public:
  static constexpr int kRunEnergyCost = 5;
  static constexpr int kRevivesPerRun = 1;
  static constexpr int kMinIterations = 2;
  static constexpr int kMaxIterations = 6;
  // What one run can earn at most; a report beyond it is refused.
  static constexpr int kMaxRunSC = 20000;
  static constexpr int kMaxRunHC = 200;
  static constexpr int kMaxRunBlueprints = 50;  // of each kind
  static constexpr int kMaxRunItems = 10;
  static constexpr int kStagesPerChapter = 50;
  // A run reports the stage before the one it ended in: -1 for a death in the first stage, down
  // to -5 in the tutorial's four stages. Such a run's loot counts; it makes no stage progress.
  static constexpr int kLowestReportedStage = -5;

  static void Register(ScriptRegistry& scripts);

  static ScriptReply GetEnergy(ScriptContext& ctx);
  static ScriptReply EnterGame(ScriptContext& ctx);
  static ScriptReply GameOver(ScriptContext& ctx);
};

}  // namespace backend::server
