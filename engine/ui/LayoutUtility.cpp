/*
 * Combines the sizes reported by the layout elements of one object into a single number per axis.
 * The public getters choose which property to read and pass it to GetLayoutProperty, which scans
 * the components afresh on each call and caches nothing.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
  float value = defaultValue;
  int maxPriority = std::numeric_limits<int>::min();
  for (ILayoutElement* element : rect.GetComponents<ILayoutElement>()) {
    if (auto* b = dynamic_cast<Behaviour*>(element); b && !b->isActiveAndEnabled()) continue;
    const int priority = element->layoutPriority();
    if (priority < maxPriority) continue;
    const float v = property(*element);
    // Skipped before maxPriority is raised, so a high-priority element without an opinion does not
    // hide lower ones. If priority 0 reports 50 and priority 1 reports -1, the result is 50; if
    // priority 1 reports 30, the result is 30 although it is smaller.
    if (v < 0.f) continue;
    if (priority > maxPriority) {
      value = v;
      maxPriority = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.f)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred =
      axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.f)
                : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.f);
  // A minimum of 80 with a preferred size of 50 yields 80, so callers can rely on preferred minus
  // minimum not being negative.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.f)
                   : GetLayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.f);
}

}  // namespace engine
