#include "engine/nav/NavSearchQueue.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCorridor.h"

namespace engine {

namespace {

struct QueueState {
  std::deque<NavMeshCorridor*> waiting;
  NavMeshCorridor* inFlight = nullptr;
  int meshId = 0;                 // the in-flight search's mesh instance
  dtNavMeshQuery* query = nullptr;  // that mesh's search query
  dtQueryFilter filter;           // Detour keeps a pointer to it while the search runs
  int frame = -1;
  int left = 0;
};

// Engine::Reset starts it afresh (the frame count starts again too).
QueueState& state() {
  static QueueState* s = new QueueState;
  static const int hook = Engine::AddResetHook([] { *s = QueueState{}; });
  (void)hook;
  return *s;
}

}  // namespace

void NavSearchQueue::Enqueue(NavMeshCorridor& corridor) {
  QueueState& s = state();
  if (s.inFlight == &corridor || std::find(s.waiting.begin(), s.waiting.end(), &corridor) != s.waiting.end())
    return;
  s.waiting.push_back(&corridor);
}

void NavSearchQueue::Remove(const NavMeshCorridor& corridor) {
  QueueState& s = state();
  if (s.inFlight == &corridor) s.inFlight = nullptr;
  std::erase(s.waiting, &corridor);
}

void NavSearchQueue::Run() {
  QueueState& s = state();
  if (s.frame != Time::frameCount) {
    s.frame = Time::frameCount;
    s.left = kIterationsPerFrame;
  }
  // A removed mesh takes its search query with it.
  if (s.inFlight && !NavMesh::Find(s.meshId)) std::exchange(s.inFlight, nullptr)->SearchLost();
  while (s.left > 0) {
    if (!s.inFlight) {
      if (s.waiting.empty()) return;
      NavMeshCorridor* next = s.waiting.front();
      s.waiting.pop_front();
      s.query = next->StartSearch(s.filter);
      if (!s.query) continue;
      s.inFlight = next;
      s.meshId = next->meshInstanceId();
    }
    int done = 0;
    const dtStatus status = s.query->updateSlicedFindPath(s.left, &done);
    s.left -= std::max(done, 1);
    if (dtStatusInProgress(status)) continue;
    std::exchange(s.inFlight, nullptr)->FinishSearch(*s.query, status);
  }
}

}  // namespace engine
