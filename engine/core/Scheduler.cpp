#include "engine/core/Scheduler.h"

#include "engine/core/Invoke.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineQueue.h"
#include "engine/core/TaskTimers.h"

namespace engine::scheduler {

void RunDueInvokes() { InvokeSet::RunDueCalls(); }

void ResumeRoutines() { detail::RoutineQueue::Instance().ResumeFrame(); }

void RunMainThreadQueue() {
  // Timers first, so that a delay due this frame resumes its awaiter in this same pass.
  detail::TaskTimers::Instance().RunDue();
  MainThreadQueue::RunPending();
}

void ResumeEndOfFrame() { detail::RoutineQueue::Instance().ResumeEndOfFrame(); }

void Reset() {
  detail::RoutineQueue::Instance().Clear();
  InvokeSet::CancelEverything();
  // Canceling the delays queues their awaiters; clearing the queue then destroys them unrun.
  detail::TaskTimers::Instance().Clear();
  MainThreadQueue::Clear();
}

}  // namespace engine::scheduler
