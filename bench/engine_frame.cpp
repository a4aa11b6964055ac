// The frame loop's own cost: empty behaviour updates and routines that wait.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace {

class Idle : public engine::Behaviour {
 public:
  void Update() override {}
};

// At 1/60 s a step, 1000 seconds last about 60,000 frames, so nearly every measured frame only
// checks a wait that isn't over. The loop begins another wait whenever one does end.
engine::Routine WaitLong() {
  while (true) co_await engine::WaitForSeconds{1000.f};
}

// The lambda holds a reference to the caller's bool, not a copy, so that bool must outlive the
// suspended routine.
engine::Routine WaitForFlag(const bool& flag) { co_await engine::WaitUntil{[&flag] { return flag; }}; }

engine::Routine WaitFrames() {
  while (true) co_await engine::NextFrame{};
}

// kIsRate divides the item total by the elapsed time and kInvert flips the result: 600 iterations
// of 10,000 items in 0.3 s give 20 million items per second, shown as 50n.
void ReportPerItem(benchmark::State& state, int items) {
  state.SetItemsProcessed(state.iterations() * items);
  // Seconds per item (printed with an SI prefix: 50n is 50 ns).
  state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BehaviourUpdates(benchmark::State& state) {
  engine::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("idle")->AddComponent<Idle>();
  engine::Engine::Step(1.f / 60.f);  // Start runs once, outside the measurement
  for (auto _ : state) engine::Engine::Step(1.f / 60.f);
  ReportPerItem(state, count);
  engine::Engine::Reset();
}
BENCHMARK(BM_BehaviourUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Calls `make` once per routine, so each has its own coroutine state, and starts them all on one
// owner. One frame runs untimed before the measured ones.
template <class MakeRoutine>
void RunWaitingRoutines(benchmark::State& state, MakeRoutine make) {
  engine::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  auto* holder = engine::GameObject::Create("holder");
  auto* owner = holder->AddComponent<Idle>();
  for (int i = 0; i < count; ++i) owner->StartRoutine(make());
  engine::Engine::Step(1.f / 60.f);
  for (auto _ : state) engine::Engine::Step(1.f / 60.f);
  ReportPerItem(state, count);
  engine::Engine::Reset();
}

void BM_RoutinesWaitingSeconds(benchmark::State& state) { RunWaitingRoutines(state, WaitLong); }
BENCHMARK(BM_RoutinesWaitingSeconds)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Nothing here sets it, so the routines' condition stays false. At namespace scope it outlives the
// routines that refer to it.
bool neverSet = false;
void BM_RoutinesWaitingUntil(benchmark::State& state) {
  RunWaitingRoutines(state, [] { return WaitForFlag(neverSet); });
}
BENCHMARK(BM_RoutinesWaitingUntil)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesResumingEveryFrame(benchmark::State& state) { RunWaitingRoutines(state, WaitFrames); }
BENCHMARK(BM_RoutinesResumingEveryFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
