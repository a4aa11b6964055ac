/*
 * Drives the UI each frame: it fits root canvases to the screen, rebuilds layouts, and flattens
 * the hierarchy into ordered batches of graphics. A batch comes from a depth-first walk that
 * carries clip rectangles and group effects from parent to child. Both drawing and hit testing
 * read that same order, so what is seen on top is also what is touched first. Sizes must be
 * current before the walk, as clips are taken from world corners.
 */
#include "engine/ui/CanvasUpdate.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {
namespace {

// The screen-aligned box around an element.
Rect ScreenRect(const RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  float xMin = corners[0].x, xMax = xMin, yMin = corners[0].y, yMax = yMin;
  for (const Vector3& c : corners) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y);
    yMax = std::max(yMax, c.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  // An empty optional means no clipping so far, which differs from an empty rectangle that clips
  // everything.
  if (!a) return b;
  const float xMin = std::max(a->xMin(), b.xMin()), yMin = std::max(a->yMin(), b.yMin());
  // The outer max keeps the size from going negative: spans 0..10 and 20..30 give 20..20, a zero
  // width.
  const float xMax = std::max(xMin, std::min(a->xMax(), b.xMax())), yMax = std::max(yMin, std::min(a->yMax(), b.yMax()));
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// State handed down the tree by value, so one sibling's masks and groups don't reach another.
struct Inherited {
  std::optional<Rect> clip;
  CanvasGroup::Effect effect;
  bool hideOwnGraphic = false;
};

// Applies the canvas groups and masks of one object.
Inherited ApplyObject(const GameObject& go, Inherited state) {
  for (CanvasGroup* group : go.GetComponents<CanvasGroup>()) state.effect = group->Apply(state.effect);
  // Hiding applies to one object only; without this reset a hidden mask graphic would hide its
  // descendants' graphics too.
  state.hideOwnGraphic = false;
  auto* rect = dynamic_cast<RectTransform*>(&go.transform());
  if (!rect) return state;
  if (const Mask* mask = go.GetComponent<Mask>(); mask && mask->MaskEnabled()) {
    state.hideOwnGraphic = !mask->showMaskGraphic();
    state.clip = Intersect(state.clip, ScreenRect(*rect));
  }
  if (const RectMask2D* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled())
    state.clip = Intersect(state.clip, ScreenRect(*rect));
  return state;
}

// What the ancestors of `go` pass down to it.
Inherited FromAncestors(const GameObject& go) {
  // Collected from the parent up and applied in reverse, because a group that ignores its parents
  // must come after them to discard their effect.
  std::vector<const GameObject*> chain;
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) chain.push_back(&t->gameObject());
  Inherited state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = ApplyObject(**it, state);
  return state;
}

void Visit(const GameObject& go, bool isStart, const Inherited& above, std::vector<CanvasGraphic>& out) {
  if (!go.activeInHierarchy()) return;
  // A disabled nested canvas hides its whole subtree, and one that overrides sorting gets a batch
  // of its own in DrawOrder, so walking it here would list its graphics twice. The starting canvas
  // is exempt, or an overriding one would skip itself.
  if (!isStart)
    if (const Canvas* nested = go.GetComponent<Canvas>(); nested && (!nested->enabled() || nested->overrideSorting()))
      return;
  const Inherited own = ApplyObject(go, above);
  // Own graphics go in before the children's, which puts children on top.
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    // A mask's own graphic is clipped by the masks above it, not by itself.
    out.push_back(CanvasGraphic{g, g->maskable() ? above.clip : std::nullopt, own.effect, !own.hideOwnGraphic});
  }
  const Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i)->gameObject(), false, own, out);
}

// An enabled canvas stays in the registry even when a canvas above it is disabled, so the
// ancestors have to be checked here.
bool UnderDisabledCanvas(const Canvas& canvas) {
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
    for (const Canvas* c : t->gameObject().GetComponents<Canvas>())
      if (!c->enabled()) return true;
  return false;
}

}  // namespace

void CanvasUpdate::Install() {
  // Every Canvas and EventSystem constructor calls this, but the hooks must be registered once.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::AddSystem(FramePhase::Input, [] {
    // Layout comes first so that touches are tested against this frame's rectangles.
    PerformUpdate();
    if (EventSystem* events = EventSystem::current()) events->Process();
  }, 100);
  Graphics::AddCanvasSource(&CollectDraws);
  Engine::AddResetHook(&LayoutRebuilder::Reset);
}

void CanvasUpdate::PerformUpdate() {
  for (Canvas* canvas : Canvas::activeCanvases()) {
    if (!canvas->isRootCanvas()) continue;
    // The scaler must run before UpdateRootRect, which divides the screen by the factor it sets.
    if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle();
    canvas->UpdateRootRect();
    canvas->rectTransform().ForceUpdateRectTransforms();
  }
  // Groups are marked before RebuildMarked so that their changes are laid out in this same pass.
  for (LayoutGroup* group : LayoutGroup::enabledGroups())
    if (group->ChildrenChanged()) group->SetDirty();
  LayoutRebuilder::RebuildMarked();
}

std::vector<CanvasBatch> CanvasUpdate::DrawOrder() {
  std::vector<Canvas*> canvases = Canvas::activeCanvases();
  // A canvas that starts no sorting group is drawn inside the batch of the canvas above it.
  std::erase_if(canvases, [](const Canvas* c) { return !c->startsSortingGroup() || UnderDisabledCanvas(*c); });
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  for (Canvas* c : canvases) keyed.emplace_back(UIHierarchy::OrderKey(c->gameObject()), c);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Stability keeps the hierarchy order among equal sorting orders: A(1), B(0), C(0) becomes B, C,
  // A.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.second->sortingOrder() < b.second->sortingOrder(); });

  std::vector<CanvasBatch> batches;
  for (const auto& [key, canvas] : keyed) {
    CanvasBatch batch{canvas, {}};
    // A nested canvas with its own batch still takes the masks and groups of its ancestors.
    Visit(canvas->gameObject(), true, FromAncestors(canvas->gameObject()), batch.graphics);
    batches.push_back(std::move(batch));
  }
  return batches;
}

void CanvasUpdate::CollectDraws(std::vector<CanvasDraw>& canvases) {
  // Picks up changes made since the Input phase, so they show in this frame.
  PerformUpdate();
  for (const CanvasBatch& batch : DrawOrder()) {
    CanvasDraw draw;
    draw.name = UIHierarchy::PathOf(batch.canvas->gameObject());
    draw.sortingOrder = batch.canvas->sortingOrder();
    for (const CanvasGraphic& entry : batch.graphics) {
      // Hidden mask graphics stay in DrawOrder because they can still be raycast targets; they are
      // dropped only for drawing.
      if (!entry.drawn) continue;
      const GraphicDrawContext context{entry.effect.alpha, entry.clip, UIHierarchy::PathOf(entry.graphic->gameObject())};
      entry.graphic->PopulateDraw(draw.items, context);
    }
    canvases.push_back(std::move(draw));
  }
}

}  // namespace engine
