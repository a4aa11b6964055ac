#pragma once

// The frame loop's entry points into routines, delayed calls and the main-thread queue.
// Engine::Step calls them in this order within a frame (see engine/README.md).
namespace engine::scheduler {

void RunDueInvokes();       // delayed and repeating calls that are due (scaled time)
void ResumeRoutines();      // routines waiting for the next frame, seconds or a condition
void RunMainThreadQueue();  // task continuations, worker results, due real-time delays
void ResumeEndOfFrame();    // routines waiting for the end of the frame

// Drops every pending routine, call and queued item (engine shutdown and test teardown).
void Reset();

}  // namespace engine::scheduler
