#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/autoplay/AutoplayPopups.h"

// Plays the online game headless, as a player would from the start scene on: the login, the
// menu, the saved run it offers (taken) or Play on the maps screen, the run steered by
// AutoplayPilot with its popups answered by AutoplayPopups, the results and their "gameOver", and
// back to the menu. The caller has pointed the game at a backend and loaded the start scene; the
// engine is stepped at a fixed frame time, each frame after the background calls of the last.
class AutoplayOnline {
 public:
  struct Options {
    bool god = false;             // the mech's hit points are kept full
    float dt = 1.f / 60.f;
    float loginTimeout = 120.f;   // simulated seconds to a usable menu, and to a started run
    float stageTimeout = 180.f;   // on one stage before the run counts as stuck (the mech then falls)
    float endTimeout = 60.f;      // from the run's end to the menu
    int fallAtStage = -1;         // the mech falls on reaching this stage (-1: plays on until it dies)
    std::function<void(const std::string&)> report;  // one line per step of the session
    std::function<void(double)> onFrame;              // after every frame: the simulated seconds so far
  };

  // The profile as the menu shows it.
  struct Profile {
    std::int64_t xp = 0;
    int level = 0;  // zero-based
    int sc = 0;
    int hc = 0;
    int energy = 0;
    int stage = 0;
    static Profile Now();
    // "xp +500, level +0, SC +120, ..." from this to `after`.
    std::string ChangeTo(const Profile& after) const;
  };

  struct Result {
    bool loggedIn = false;
    bool resumed = false;      // the saved run the menu offered was taken
    bool started = false;      // a run began
    bool ended = false;        // its results were shown
    bool gameOverSent = false; // "gameOver" was answered
    bool credited = false;     // and the profile took the run's experience
    bool backInMenu = false;
    bool stuck = false;        // a stage was not cleared in time
    int stage = 0;             // the stage played when the run ended
    Profile before;            // in the menu, before the run
    Profile atStart;           // right after the run began (the energy spent)
    Profile after;             // in the menu again
    AutoplayPopups::Counts popups;
    int frames = 0;
    double seconds = 0.0;      // simulated
    std::string failure;       // what did not happen, when the session stopped short
  };

  static Result Run(const Options& options);
  // One line: the outcome and the profile's change.
  static std::string Describe(const Result& result);
  // The session ended in the menu with the run credited.
  static bool Succeeded(const Result& result) { return result.failure.empty() && result.credited && result.backInMenu; }
};
