#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WakeHeap.h"

namespace engine::detail {

// The routines waiting for the frame loop, one list per kind of wait. Time waits sit in heaps
// by wake time, so a frame only touches the routines that are due. Main thread only.
class RoutineQueue {
 public:
  static RoutineQueue& Instance();

  void Add(std::shared_ptr<RoutineRun> run, std::uint32_t ticket, RoutineWait wait);
  // A routine whose awaited routine has ended: resumes at the next routine pass.
  void AddJoined(std::shared_ptr<RoutineRun> run, std::uint32_t ticket);

  // The routine pass: next-frame waits, then scaled and real-time waits that are due, then
  // conditions, then routines whose awaited routine ended. Waits registered in the current
  // frame (Time::frameCount) are left for the next one.
  void ResumeFrame();
  void ResumeEndOfFrame();
  // Stops every waiting routine.
  void Clear();

 private:
  struct Waiting {
    std::shared_ptr<RoutineRun> run;
    std::uint32_t ticket = 0;
    int frame = 0;
    bool Stale() const;
  };
  struct Timed : Waiting {
    double wake = 0.0;
    std::uint64_t seq = 0;
  };
  struct Conditional : Waiting {
    std::function<bool()> predicate;
    bool resumeWhen = true;  // the predicate value that ends the wait
  };

  void ResumeList(std::vector<Waiting>& list, bool holdThisFrame);
  void ResumeDue(WakeHeap<Timed>& heap, double now);
  void ResumeConditions();
  void ResumeJoined();
  bool Check(Conditional& condition);

  std::vector<Waiting> nextFrame_;
  std::vector<Waiting> endOfFrame_;
  std::vector<Waiting> joined_;
  std::vector<Waiting> spare_;
  WakeHeap<Timed> scaled_;
  WakeHeap<Timed> realtime_;
  std::vector<Timed> held_;
  std::vector<Conditional> conditions_;
  std::vector<Conditional> conditionSpare_;
};

}  // namespace engine::detail
