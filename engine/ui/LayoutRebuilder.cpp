/*
 * Collects layout roots that need work and rebuilds them in passes over their subtrees. Marking
 * climbs from the changed element to the outermost enclosing group and stores that root once;
 * RebuildMarked later takes the whole list and runs Rebuild on the roots that survive. Both work
 * on one static state, whose counter also makes marks raised during a rebuild have no effect.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct State {
  std::vector<Ref<RectTransform>> marked;
  // A counter and not a flag, so a rebuild forced from inside another one does not end the outer
  // one's suppression of marks.
  int rebuilding = 0;
};

State& state() {
  static State s;
  return s;
}

template <class T>
std::vector<T*> EnabledComponents(const RectTransform& rect) {
  std::vector<T*> found = rect.GetComponents<T>();
  std::erase_if(found, [](T* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    // Components that are not a Behaviour have no enabled state and are kept.
    return b && !b->isActiveAndEnabled();
  });
  return found;
}

RectTransform* ChildRect(const RectTransform& rect, int i) { return dynamic_cast<RectTransform*>(rect.GetChild(i)); }

// Children first; a subtree without layout elements or groups is left to its own root.
void Calculate(RectTransform* rect, const std::function<void(ILayoutElement&)>& action) {
  if (!rect) return;
  std::vector<ILayoutElement*> elements = EnabledComponents<ILayoutElement>(*rect);
  if (elements.empty() && EnabledComponents<ILayoutGroup>(*rect).empty()) return;
  for (int i = 0; i < rect->childCount(); ++i) Calculate(ChildRect(*rect, i), action);
  for (ILayoutElement* e : elements) action(*e);
}

// Parents first; on one object the self controllers (fitters) run before the groups.
void Control(RectTransform* rect, const std::function<void(ILayoutController&)>& action) {
  if (!rect) return;
  std::vector<ILayoutController*> controllers = EnabledComponents<ILayoutController>(*rect);
  if (controllers.empty()) return;
  for (ILayoutController* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) action(*c);
  for (ILayoutController* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) action(*c);
  for (int i = 0; i < rect->childCount(); ++i) Control(ChildRect(*rect, i), action);
}

void Rebuild(RectTransform& root) {
  State& s = state();
  // Raised before the transforms are updated, because a resize there or in the control passes
  // calls MarkLayoutForRebuild and would queue this layout again.
  ++s.rebuilding;
  root.ForceUpdateRectTransforms();
  Calculate(&root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  Control(&root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  // Heights are calculated after widths have been applied, so an element can derive its height
  // from its final width.
  Calculate(&root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  Control(&root, [](ILayoutController& c) { c.SetLayoutVertical(); });
  --s.rebuilding;
}

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  State& s = state();
  if (s.rebuilding > 0 || rect.destroyed()) return;
  RectTransform* root = &rect;
  // Stops at the first parent without an enabled group, so a group further up beyond such a gap is
  // not reached.
  for (RectTransform* parent = rect.parentRect(); parent && !EnabledComponents<ILayoutGroup>(*parent).empty();
       parent = parent->parentRect())
    root = parent;
  // No group above and no controller here means nothing would place or size anything.
  if (root == &rect && EnabledComponents<ILayoutController>(rect).empty()) return;
  if (std::find(s.marked.begin(), s.marked.end(), root) == s.marked.end()) s.marked.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) { Rebuild(layoutRoot); }

void LayoutRebuilder::RebuildMarked() {
  State& s = state();
  // Takes the list away before any rebuild runs, so the loop does not iterate over shared state
  // that Reset or a new mark could change.
  std::vector<Ref<RectTransform>> roots = std::move(s.marked);
  s.marked.clear();
  std::erase_if(roots, [](const Ref<RectTransform>& r) { return !r || !r->gameObject().activeInHierarchy(); });
  // An outer root can resize an inner one, so it goes first and the inner one then works from the
  // new size. Roots of equal depth keep the order in which they were marked.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) { return Depth(*a) < Depth(*b); });
  // Tested again because an earlier rebuild in this loop may have destroyed the object.
  for (const Ref<RectTransform>& root : roots)
    if (root) Rebuild(*root);
}

bool LayoutRebuilder::isRebuilding() { return state().rebuilding > 0; }

void LayoutRebuilder::Reset() {
  state().marked.clear();
  state().rebuilding = 0;
}

}  // namespace engine
