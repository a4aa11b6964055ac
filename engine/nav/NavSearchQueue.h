#pragma once

namespace engine {

class NavMeshCorridor;

// Spreads the agents' path searches over frames: each frame (Time::frameCount) gets
// kIterationsPerFrame Detour search iterations, shared by every corridor in the order they asked;
// a search that does not finish within them goes on in the next frame, and the rest wait.
// One search is in flight at a time, on its mesh's own search query. Main thread only.
class NavSearchQueue {
 public:
  static constexpr int kIterationsPerFrame = 1000;

  // Queues the corridor's search (once; it keeps its place when asked again).
  static void Enqueue(NavMeshCorridor& corridor);
  // Drops the corridor's search, waiting or in flight.
  static void Remove(const NavMeshCorridor& corridor);
  // Spends what is left of this frame's iterations on the queued searches.
  static void Run();
};

}  // namespace engine
