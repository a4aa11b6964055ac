/*
 * Follows each finger from press to release and turns its touches into handler calls. Process
 * hit-tests a finger, stores the result in its PointerEventData, then passes that data to the
 * press, drag or release step for the touch phase. The press step chooses the pressed and dragged
 * objects, and the later steps act on those choices rather than on what is under the finger.
 * Handlers can disable the system while it runs, so cleanup is postponed until the loop over the
 * touches has ended.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/input/Input.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

std::vector<EventSystem*>& registry() {
  static std::vector<EventSystem*> systems;
  return systems;
}

}  // namespace

EventSystem::EventSystem() { CanvasUpdate::Install(); }

// When the front system is disabled, the next one in enabling order takes over.
EventSystem* EventSystem::current() { return registry().empty() ? nullptr : registry().front(); }

void EventSystem::OnEnable() { registry().push_back(this); }

void EventSystem::OnDisable() {
  // ReleaseAll clears the pointer map, which would invalidate the references Process holds if a
  // handler disabled the system midway. Process does the cleanup itself at its end.
  if (!processing_) ReleaseAll();
  std::erase(registry(), this);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = pointers_.find(pointerId < 0 ? 0 : pointerId);
  return it != pointers_.end() && static_cast<bool>(it->second.data.pointerEnter);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> hits;
  int depth = 0;
  for (const CanvasBatch& batch : CanvasUpdate::DrawOrder()) {
    for (const CanvasGraphic& entry : batch.graphics) {
      // Counts skipped graphics too, so depth is the position in the full draw order and larger
      // means further on top.
      ++depth;
      const Graphic& g = *entry.graphic;
      if (!entry.effect.blocksRaycasts || !g.raycastTarget()) continue;
      if (entry.clip && !entry.clip->Contains(screenPoint)) continue;
      if (!g.Raycast(screenPoint)) continue;
      hits.push_back(RaycastResult{Ref<GameObject>(&g.gameObject()), screenPoint, depth});
    }
  }
  // Draw order is back to front, while callers expect the topmost hit first.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

void EventSystem::Process() {
  processing_ = true;
  // Fingers released in the previous frame, or gone, are forgotten.
  std::set<int> present;
  for (const Touch& t : Input::touches()) present.insert(t.fingerId);
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // A released pointer is kept until the next Process, so IsPointerOverGameObject still answers
    // for it during the release frame.
    if (it->second.released || !present.contains(it->first)) {
      // A finger that vanished without an end or cancel touch still gets its pointer up and
      // end-drag, but no click.
      if (!it->second.released) ProcessRelease(it->second.data, false);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }

  for (const Touch& touch : Input::touches()) {
    // A handler for an earlier finger may have disabled this system.
    if (!isActiveAndEnabled()) break;
    auto [it, fresh] = pointers_.try_emplace(touch.fingerId);
    Pointer& pointer = it->second;
    PointerEventData& data = pointer.data;
    data.pointerId = touch.fingerId;
    // A new touch has no earlier position to measure from, so its delta is zero.
    data.delta = fresh || touch.phase == TouchPhase::Began ? Vector2::zero() : touch.position - data.position;
    data.position = touch.position;
    const std::vector<RaycastResult> hits = RaycastAll(touch.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    data.pointerEnter = data.pointerCurrentRaycast.gameObject;

    switch (touch.phase) {
      case TouchPhase::Began: ProcessPress(data); break;
      case TouchPhase::Ended:
        ProcessRelease(data, true);
        pointer.released = true;
        break;
      case TouchPhase::Canceled:
        ProcessRelease(data, false);
        pointer.released = true;
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: ProcessDrag(data); break;
    }
  }
  processing_ = false;
  if (!isActiveAndEnabled()) ReleaseAll();
}

void EventSystem::ProcessPress(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = Vector2::zero();
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // With no pointer-down handler, the nearest click handler counts as pressed, so a component that
  // handles only clicks still works.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.clickCount = 0;

  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  data.pointerDrag = drag;
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, "OnInitializePotentialDrag", [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!data.IsPointerMoving() || !drag) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold_);
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    const bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
    if (data.useDragThreshold && !far) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // When a button inside a draggable list is pressed and the list takes the drag, the button gets
  // its pointer up here and can no longer click. On later moves pointerPress is already null,
  // which Execute ignores.
  if (data.pointerPress.get() != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(), "OnPointerUp",
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Reads pointerDrag again because the handlers called above receive the data and may have
  // changed it.
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, bool mayClick) {
  GameObject* pressed = data.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* releasedOn = ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
  // The nearest click handler under the finger must be the pressed object itself, so sliding from
  // a button's background to its label still clicks. The destroyed check matters because
  // OnPointerUp has just run and may have destroyed the object.
  if (mayClick && pressed && pressed == releasedOn && data.eligibleForClick && !pressed->destroyed()) {
    ++data.clickCount;
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, "OnPointerClick",
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // A press that never passed the drag threshold got no begin-drag, so it gets no end-drag either.
  if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
}

void EventSystem::ReleaseAll() {
  // Pointers already marked released have had their events and must not get them twice.
  for (auto& [id, pointer] : pointers_)
    if (!pointer.released) ProcessRelease(pointer.data, false);
  pointers_.clear();
}

}  // namespace engine
