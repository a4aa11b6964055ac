#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/foundation/utils/Enumerator.h"

namespace Ferrovane::SuperCoroutine {

// A persistent scheduler that steps hand-driven routines once per frame, after every LateUpdate,
// on unscaled time. An entry dies with its owner; one started without a method name also stops
// while its owner is inactive in the hierarchy.
class SuperCoroutineManager : public engine::Behaviour {
 public:
  struct Node {
    std::string method;  // names the entry for Cancel; never called
    std::shared_ptr<Enumerator> coroutine;
    engine::Ref<engine::Behaviour> mono;
    float waitTimeout = 0.f;  // unscaled time before which the routine is not stepped
    bool isInvoke = false;    // a method name was given
    int id = 0;
  };

  // The manager, made on first use on a persistent object "_SuperCoroutineManager".
  static SuperCoroutineManager* Instance();

  SuperCoroutineManager();

  Node Add(engine::Behaviour* owner, Enumerator routine, std::string method = {});
  // The first entry with the node's id and owner.
  void Remove(const Node& node);
  // The first entry of the owner with that method name.
  void Cancel(engine::Behaviour* owner, std::string_view method);
  // Every entry of the owner whose isInvoke equals `invoke`.
  void RemoveAll(engine::Behaviour* owner, bool invoke);

  int count() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    Node node;
    bool dead = false;  // removed while the list was being stepped
  };

  // Visits the entries in order; runs as the engine's post-update hook.
  void Step();
  bool StepEntry(std::size_t index);
  template <class Match>
  void RemoveWhere(Match match, bool firstOnly);

  static inline engine::Ref<SuperCoroutineManager> _instance;
  std::vector<Entry> nodes_;
  bool stepping_ = false;
  int systemId_ = -1;
};

}  // namespace Ferrovane::SuperCoroutine
