/*
 * Plays one complete game session frame by frame and returns what happened as a Result. A Session
 * runs login, run start, play and the return to the menu in that order, and the first phase to
 * fail skips the rest. Every phase advances the engine through the same Step, so timeouts, frame
 * counts and durations are all in simulated time. Profile snapshots taken along the way let the
 * result show what the run changed, and Describe turns it into one line.
 */
#include "game/autoplay/AutoplayOnline.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "game/actors/DamageType.h"
#include "game/actors/Game.h"
#include "game/actors/IPlayer.h"
#include "game/actors/Player.h"
#include "game/autoplay/AutoplayPilot.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TitleData.h"
#include "game/stage/StageManager.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIScreenManager.h"
#include "game/ui/menu/UIScreenMaps.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupManagerGame.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "game/ui/popups/UIPopupResumeProgress.h"

namespace {

using Result = AutoplayOnline::Result;
using Profile = AutoplayOnline::Profile;

// An existing menu instance is not enough: it must also be active in the hierarchy. MenuReady
// requires this, while RunOn requires its opposite, so the two can never hold together.
bool MenuShown() {
  const UIMainMenu* menu = UIMainMenu::Instance();
  return menu && menu->gameObject().activeInHierarchy();
}

// The menu answers: its scene is active with the profile loaded, the run scene waits behind it
// and no backend call covers it.
bool MenuReady() {
  return engine::SceneManager::GetActiveScene().name() == "menu" && PlayerProfile::loaded && MenuShown() &&
         StageManager::Instance() && UIScreenManager::Instance() && !UINetworkWait::IsShown();
}

bool RunOn() {
  const StageManager* flow = StageManager::Instance();
  return flow && flow->ActiveStage() && !MenuShown() && engine::SceneManager::GetActiveScene().name() == "game";
}

bool ResultsShown() {
  UIPopupManagerGame* popups = UIPopupManagerGame::Instance();
  return popups && popups->IsShowing(PopupType::ReachedStage);
}

// Null while there is no game or no player transform, so Play tests the pointer on each pass.
Player* Mech() {
  Game* game = Game::Instance();
  engine::Transform* at = game ? game->playerTransform() : nullptr;
  return at ? at->GetComponent<Player>() : nullptr;
}

// Zero gets a plus too, giving "+0"; a negative value such as -20 brings its own sign from
// to_string.
std::string Signed(std::int64_t value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

// One session: the phases in order, each stepping frames until it is done or out of time.
class Session {
 public:
  explicit Session(const AutoplayOnline::Options& options) : options_(options) {}

  Result Run() {
    // The first start's tutorial run is not this driver's: it begins at the maps screen.
    engine::PlayerPrefs::SetInt("tutorial", 1);
    // Short-circuiting stops at the first phase that returns false; Finish still runs, so a failed
    // session returns everything recorded up to that point.
    if (LogIn() && Start() && Play()) BackToMenu();
    return Finish();
  }

 private:
  void Report(const std::string& line) const {
    if (options_.report) options_.report(line);
  }

  void Step() {
    // Joining first means a slow background call uses up real time but no simulated time, so it
    // cannot eat into the timeouts.
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Step(options_.dt);
    ++result_.frames;
    result_.seconds += options_.dt;
    if (options_.onFrame) options_.onFrame(result_.seconds);
  }

  // Steps until `done` holds, at most `seconds` of simulated time; whether it held.
  template <class Done>
  bool StepUntil(Done done, float seconds) {
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met by the last allowed step still counts. With a limit of 0, exactly one step is tried.
    for (float waited = 0.f; !done(); waited += options_.dt) {
      if (waited > seconds || engine::Engine::isQuitting()) return false;
      Step();
    }
    return true;
  }

  // Returns false so that a phase can record the reason and stop in a single return statement.
  bool Fail(const std::string& why) {
    result_.failure = why;
    return false;
  }

  bool LogIn() {
    if (!StepUntil(MenuReady, options_.loginTimeout)) return Fail("the menu did not come up");
    // The run scene's start offers a saved run a frame after the menu is up.
    for (int i = 0; i < 3; ++i) Step();
    result_.loggedIn = true;
    result_.before = Profile::Now();
    Report("logged in; " + Describe(result_.before));
    return true;
  }

  bool Start() {
    UIPopupManagerMain* menu = UIPopupManagerMain::Instance();
    if (menu && menu->IsShowing(PopupType::ResumeProgress)) {
      // Read before the confirm, so the report names the saved stage whatever the confirm does to
      // the save; -1 stands for no save.
      const int stage = GameProgress::GetSavedGame() ? GameProgress::GetSavedGame()->stage : -1;
      menu->GetPopup<UIPopupResumeProgress>(PopupType::ResumeProgress)->OnClickConfirm();
      result_.resumed = true;
      Report("resumed the saved run at stage " + std::to_string(stage));
    } else if (!PressPlay()) {
      return false;
    }
    // Both ways of starting meet here, and the wait gets a full loginTimeout of its own.
    if (!StepUntil(RunOn, options_.loginTimeout)) return Fail("the run did not start");
    result_.started = true;
    result_.atStart = Profile::Now();
    Report("run started; energy " + std::to_string(result_.before.energy) + " -> " + std::to_string(result_.atStart.energy));
    return true;
  }

  bool PressPlay() {
    UIScreenManager* screens = UIScreenManager::Instance();
    screens->ShowScreen(ScreenType::Maps);
    auto* maps = screens->GetScreen<UIScreenMaps>(ScreenType::Maps);
    if (!maps) return Fail("there is no maps screen");
    Report("Play on the maps screen");
    maps->OnClickPlay();
    return true;
  }

  bool Play() {
    AutoplayPilot pilot;
    int lastStage = StageManager::Instance()->currentStage;
    float stageSeconds = 0.f;
    bool falling = false;
    // Results are checked before popups are answered, so this loop leaves the results popup open
    // for BackToMenu to close.
    while (!ResultsShown()) {
      if (engine::Engine::isQuitting() || !StageManager::Instance()) return Fail("the run scene went away");
      Player* mech = Mech();
      // The refill stops once the mech is falling, otherwise it would work against the damage
      // below.
      if (options_.god && !falling && mech) mech->set_hp(mech->maxHp());
      // Repeated each pass until the mech is dead. Half of INT_MAX can still be doubled without
      // overflowing an int.
      if (falling && mech && !mech->isDead()) mech->DoDamage(INT_MAX / 2, DamageType::Unknown);
      pilot.Steer();
      popups_.Answer();
      Step();
      const int stage = StageManager::Instance()->currentStage;
      if (stage != lastStage) {
        Report("stage " + std::to_string(stage));
        lastStage = stage;
        stageSeconds = 0.f;
      }
      stageSeconds += options_.dt;
      // Once falling is set neither check can fire again, so Fall runs at most once. If both
      // conditions hold on one frame, the run counts as stuck. The test against 0 keeps the
      // default of -1 from matching every stage.
      if (!falling && stageSeconds > options_.stageTimeout) falling = Fall(pilot, true);
      if (!falling && options_.fallAtStage >= 0 && stage >= options_.fallAtStage) falling = Fall(pilot, false);
    }
    pilot.Release();
    result_.ended = true;
    result_.stage = StageManager::Instance()->currentStage;
    Report("results at stage " + std::to_string(result_.stage));
    return true;
  }

  // A stage that cannot be cleared, or the last stage asked for: the mech falls (without a
  // revive), so the run still ends with its results.
  bool Fall(AutoplayPilot& pilot, bool stuck) {
    // Only prepares the fall: Play stores the returned true in its flag and deals the damage on
    // its next pass.
    result_.stuck = stuck;
    pilot.Release();
    const std::string stage = std::to_string(StageManager::Instance()->currentStage);
    Report((stuck ? "stuck on stage " : "last stage asked for, ") + stage + "; the mech falls");
    if (PlayerProfile::gameSecurity) PlayerProfile::gameSecurity->revives = 0;
    return true;
  }

  bool BackToMenu() {
    bool saving = false;
    const bool done = StepUntil(
        [&] {
          // A save counts as answered only after it was seen running and then finished. Checks
          // that read false, true, true, false set gameOverSent on the fourth; an initial false
          // alone does not.
          saving = saving || GameProgress::saving;
          if (!GameProgress::saving && saving) result_.gameOverSent = true;
          popups_.Answer();
          return MenuReady() && !ResultsShown();
        },
        options_.endTimeout);
    if (!done) return Fail("the results did not lead back to the menu");
    result_.backInMenu = true;
    result_.after = Profile::Now();
    // Judged by the profile, not by the save having finished: experience going from 1200 to 1700
    // is credited, 1200 to 1200 is not.
    result_.credited = result_.after.xp > result_.before.xp;
    Report(std::string("back in the menu; gameOver ") + (result_.credited ? "accepted" : "not credited") + "; " +
           Describe(result_.after));
    return true;
  }

  Result Finish() {
    // Moving the result out leaves the session spent, so this must be its last call.
    result_.popups = popups_.counts();
    return std::move(result_);
  }

  static std::string Describe(const Profile& p) {
    // Levels are stored from zero, so a stored 4 prints as 5. ChangeTo needs no such shift, since
    // it prints differences.
    return "level " + std::to_string(p.level + 1) + ", xp " + std::to_string(p.xp) + ", SC " + std::to_string(p.sc) +
           ", HC " + std::to_string(p.hc) + ", energy " + std::to_string(p.energy) + ", stage " + std::to_string(p.stage);
  }

  // Held by reference: the Session is a temporary inside AutoplayOnline::Run, so the caller's
  // options outlive it.
  const AutoplayOnline::Options& options_;
  Result result_;
  // Shared by Play and BackToMenu, so the counts cover the whole session.
  AutoplayPopups popups_;
};

}  // namespace

Profile Profile::Now() {
  Profile p;
  p.xp = PlayerProfile::xp;
  // Derived from the same experience value as above, so the two agree within a snapshot.
  p.level = TitleData::GetLevel(PlayerProfile::xp);
  p.sc = PlayerProfile::sc;
  p.hc = PlayerProfile::hc;
  p.energy = PlayerProfile::energyData.energy;
  p.stage = PlayerProfile::stage;
  return p;
}

std::string Profile::ChangeTo(const Profile& after) const {
  return "xp " + Signed(after.xp - xp) + ", level " + Signed(after.level - level) + ", SC " + Signed(after.sc - sc) +
         ", HC " + Signed(after.hc - hc) + ", energy " + Signed(after.energy - energy) + ", stage " +
         Signed(after.stage - stage);
}

AutoplayOnline::Result AutoplayOnline::Run(const Options& options) { return Session(options).Run(); }

std::string AutoplayOnline::Describe(const Result& result) {
  std::string line = result.resumed ? "resumed run" : "run";
  // Each early return ends the line at the point the session reached, so later fields that were
  // not filled in are not printed.
  if (!result.started) return line + " not started: " + result.failure;
  line += result.stuck ? " stuck at stage " : " ended at stage ";
  line += std::to_string(result.stage) + ", abilities " + std::to_string(result.popups.abilities) + ", revives " +
          std::to_string(result.popups.revives);
  if (!result.backInMenu) return line + "; " + result.failure;
  line += result.credited ? ", gameOver accepted" : ", gameOver not credited";
  return line + "; profile change: " + result.before.ChangeTo(result.after);
}
