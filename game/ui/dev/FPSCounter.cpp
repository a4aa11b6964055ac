/*
 * Smooths the frame time in Update while a routine, started on each enable, refreshes the text
 * about every 0.6 seconds of play. Both share deltaTime. Whenever the time scale leaves 1, the
 * waits end early and the loop shows the pause text instead.
 */
#include "game/ui/dev/FPSCounter.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineWaits.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/stage/StageManager.h"

namespace {

constexpr float kSmoothing = 0.1f;
constexpr float kMeasureSeconds = 0.1f;
constexpr float kPeriodSeconds = 0.5f;

}  // namespace

void FPSCounter::Awake() {
  if (!txt) txt = GetComponent<engine::Text>();
  gameObject().SetActive(false);
}

void FPSCounter::OnEnable() { StartRoutine("Report", Report()); }

// Moves a tenth of the way to the newest frame time: from 0.02, a 0.03 second frame gives 0.021.
// Unscaled time keeps this independent of the time scale.
void FPSCounter::Update() { deltaTime += (engine::Time::unscaledDeltaTime - deltaTime) * kSmoothing; }

engine::Routine FPSCounter::Report() {
  while (true) {
    if (engine::Time::timeScale != 1.f) {
      if (txt) txt->set_text("Pause");
      co_await engine::NextFrame{};  // a wait each time round, so a paused game does not spin here
      continue;
    }
    co_await Play(kMeasureSeconds);
    // Play may have stopped during the wait; going back to the top shows the pause text rather
    // than a rate.
    if (engine::Time::timeScale != 1.f) continue;
    ShowRate();
    co_await Play(kPeriodSeconds);
  }
}

// Waits `seconds` of game time, or less when play stops meanwhile (the readout then says so).
engine::Routine FPSCounter::Play(float seconds) {
  for (float played = 0.f; played < seconds && engine::Time::timeScale == 1.f; played += engine::Time::deltaTime)
    co_await engine::NextFrame{};
}

void FPSCounter::ShowRate() {
  // The rate is the inverse of the smoothed time, so 0.02 gives 50; zero is guarded against
  // division.
  count = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
  std::string text = "FPS :" + std::to_string(engine::Mathf::RoundToInt(count));
  StageManager* stages = StageManager::Instance();
  if (stages && stages->ActiveStage()) text += "\nStage " + std::to_string(stages->currentStage);
  text += "\nVERSION: " + engine::Application::version();
  if (txt) txt->set_text(text);
}
