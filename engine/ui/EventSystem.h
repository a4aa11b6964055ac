#pragma once

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns touches into pointer events on the UI. Every frame, after input is sampled (the
// engine's Input phase, before any Update), the current event system hit-tests each finger
// against every canvas and sends:
//  - at a press: pointer down to the nearest handler from the topmost raycast target up (the
//    nearest click handler when none handles down), and potential-drag to the drag handler;
//  - while the finger moves: begin-drag once it has moved pixelDragThreshold from the press,
//    then drag; a drag taken by another object than the pressed one cancels the press;
//  - at the release: pointer up, then a click when the finger lifts over the same handler it
//    pressed (a canceled touch never clicks), then end-drag.
// The topmost target is found over canvases by sort order, then hierarchy order (later siblings
// on top); canvas groups that do not block raycasts, masks, inactive objects and disabled
// components are skipped. A raycast target without handlers (a popup's full-screen backdrop)
// takes the touch, so nothing under it is pressed.
class EventSystem : public Behaviour {
 public:
  EventSystem();

  // The first enabled event system, or null.
  static EventSystem* current();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void set_pixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

  // Whether the finger (a negative id: finger 0) was over a raycast target in this frame.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Every raycast target under the point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

  // Handles this frame's touches; the UI runs it once per frame.
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool released = false;
  };

  void ProcessPress(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void ProcessRelease(PointerEventData& data, bool mayClick);
  void ReleaseAll();

  int pixelDragThreshold_ = 10;
  std::map<int, Pointer> pointers_;
  bool processing_ = false;  // a handler that disables this waits for the end of Process
};

}  // namespace engine
