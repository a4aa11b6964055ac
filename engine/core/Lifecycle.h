#pragma once

#include <functional>
#include <exception>
#include <memory>

#include "engine/core/ObjectFwd.h"
#include "engine/core/OwnerScope.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;

// The engine's bookkeeping of behaviours: waking, enabling and disabling them as their objects
// change, the update order, and destruction. Used by GameObject, Transform, SceneManager,
// Resources and Engine; game code uses their public API instead.
class Lifecycle {
 public:
  // While a build scope is open (a scene or template builder runs), waking is held back; when
  // the outermost scope closes, every object touched meanwhile wakes in hierarchy order.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

  // Brings every behaviour of the subtree in line with its object's state (Awake, OnEnable,
  // OnDisable, stopping routines), in pre-order and component order.
  static void Sync(GameObject& root);
  static void Sync(Behaviour& behaviour);
  // `callbacks`: the FrameCallback bits the behaviour's class overrides.
  static void Register(Behaviour& behaviour, int executionOrder, unsigned callbacks);
  // Whether the behaviour's class overrides one of the FrameCallback bits given.
  static bool Overrides(const Behaviour& behaviour, unsigned callbacks);
  // Takes the behaviour off every walked list (it is being freed).
  static void Delist(Behaviour& behaviour);

  static void DestroyNow(GameObject& object);
  static void DestroyNow(Component& component);
  static void QueueDestroy(Object& target, float delaySeconds);
  // Destroys what is due (scaled time), including what gets queued meanwhile with no delay.
  static void FlushDestroyQueue();
  // Marks the object or component destroyed; its memory goes at the end of the frame.
  static void Bury(std::unique_ptr<GameObject> object);
  static void Bury(std::unique_ptr<Component> component);
  // Releases the memory of destroyed objects (end of frame, reset).
  static void FreeGraveyard();

  // Frame step 4: Start of every behaviour that has not started, then Update; step 9: LateUpdate.
  static void RunStartAndUpdate();
  static void RunLateUpdate();
  // Every enabled behaviour of an active object, in update order (pause, quit).
  static void ForEachEnabled(const char* callback, const std::function<void(Behaviour&)>& fn);

  // Runs fn inside an OwnerScope of the behaviour; an exception is logged, never passed on.
  template <class F>
  static void Call(Behaviour& behaviour, const char* callback, F&& fn) {
    OwnerScope scope(LifeOf(behaviour));
    try {
      fn();
    } catch (const std::exception& e) {
      LogException(behaviour, callback, e.what());
    } catch (...) {
      LogException(behaviour, callback, "unknown exception");
    }
  }

  // Forgets every registered behaviour and queued destroy, and frees the graveyard.
  static void Reset();

 private:
  static void NotifyDestroy(Behaviour& behaviour);
  // On and off the walked lists as OnEnable / OnDisable are due.
  static void Enlist(Behaviour& behaviour);
  static void MarkEnabled(Behaviour& behaviour, bool enabled);
  static const std::shared_ptr<ObjectLife>& LifeOf(const Behaviour& behaviour);
  static void LogException(Behaviour& behaviour, const char* callback, const char* what);
};

}  // namespace engine
