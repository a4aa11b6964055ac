/*
 * Keeps a UI rectangle and the underlying Transform position in agreement. Setters first sync with
 * the ancestors, then change a field and call Update, which derives the size and local position
 * from the parent's size and pivot. Update also spots positions written through the plain
 * Transform by comparing them with the last one it applied. Changes of size or pivot flow down to
 * the children, and a change of size also marks the layout.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

int Index(RectTransform::Axis axis) { return static_cast<int>(axis); }

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

// Getters go through here, so even a const read can move the element, update children and mark a
// layout.
const RectTransform& RectTransform::Synced() const { return const_cast<RectTransform*>(this)->Sync(); }

RectTransform& RectTransform::Sync() {
  std::vector<RectTransform*> chain{this};
  while (RectTransform* up = chain.back()->parentRect()) chain.push_back(up);
  // Runs from the topmost ancestor down, since each Update reads the size_ and pivot_ its parent
  // has just settled.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Update((*it)->parentRect());
  return *this;
}

// Expects the parent to be up to date already. Example on one axis: parent size 200 with pivot
// 0.5, anchors 0 and 1, own pivot 0.5 and sizeDelta -20 give parentMin -100, an anchor point of 0
// and a size of 180. Without a parent rectangle the anchors contribute nothing, and the size is
// sizeDelta.
void RectTransform::Update(const RectTransform* parent) {
  const Vector2 parentSize = parent ? parent->size_ : Vector2::zero();
  const Vector2 parentMin = parent ? -Vector2::Scale(parent->pivot_, parent->size_) : Vector2::zero();
  const Vector2 anchorPoint =
      parentMin + Vector2::Scale(parentSize, anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));

  const Vector3 local = localPosition();
  if (!initialized_) {
    // What the plain Transform had becomes the offset from the anchors.
    anchoredPosition_ = local.xy();
    initialized_ = true;
  } else if (local.x != appliedLocal_.x || local.y != appliedLocal_.y) {
    anchoredPosition_ = local.xy() - anchorPoint;  // moved through the Transform
  }
  const Vector2 target = anchorPoint + anchoredPosition_;
  if (target.x != local.x || target.y != local.y) set_localPosition({target.x, target.y, local.z});
  // Remembers the position as the Transform now returns it; the next call treats any x or y
  // difference from it as an outside move.
  appliedLocal_ = localPosition();

  const Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  const bool resized = !Same(size, size_);
  const bool pivoted = !Same(pivot_, appliedPivot_);
  size_ = size;
  appliedPivot_ = pivot_;
  // Children depend on this element's size and pivot alone, so a mere move needs no work on them.
  if (resized || pivoted) UpdateChildren();
  if (resized) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::UpdateChildren() {
  for (int i = 0; i < childCount(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->Update(this);
}

void RectTransform::Changed() { Update(parentRect()); }

void RectTransform::ForceUpdateRectTransforms() {
  Sync();
  // Visits descendants even when no size changed, because a child moved through its Transform
  // would go unnoticed by UpdateChildren.
  UpdateTree();
}

void RectTransform::UpdateTree() {
  for (int i = 0; i < childCount(); ++i) {
    Transform* child = GetChild(i);
    if (auto* rect = dynamic_cast<RectTransform*>(child)) {
      rect->Update(this);
      rect->UpdateTree();
    } else {
      // A plain Transform in between: the elements below it measure from its origin.
      for (int j = 0; j < child->childCount(); ++j)
        if (auto* below = dynamic_cast<RectTransform*>(child->GetChild(j))) below->ForceUpdateRectTransforms();
    }
  }
}

void RectTransform::set_anchorMin(Vector2 value) {
  // Syncing before the write matters in the setters: a pending Transform move must be turned into
  // an anchoredPosition using the old anchors and pivot. Done afterwards, it would be measured
  // from the wrong anchor point.
  Sync();
  anchorMin_ = value;
  Changed();
}

void RectTransform::set_anchorMax(Vector2 value) {
  Sync();
  anchorMax_ = value;
  Changed();
}

void RectTransform::set_pivot(Vector2 value) {
  Sync();
  pivot_ = value;
  Changed();
}

void RectTransform::set_anchoredPosition(Vector2 value) {
  Sync();
  anchoredPosition_ = value;
  Changed();
}

Vector3 RectTransform::anchoredPosition3D() const {
  const RectTransform& self = Synced();
  return {self.anchoredPosition_.x, self.anchoredPosition_.y, localPosition().z};
}

void RectTransform::set_anchoredPosition3D(Vector3 value) {
  Sync();
  Vector3 local = localPosition();
  local.z = value.z;
  // The anchors place only x and y, so z is stored in the Transform alone.
  set_localPosition(local);
  appliedLocal_ = local;
  anchoredPosition_ = value.xy();
  Changed();
}

void RectTransform::set_sizeDelta(Vector2 value) {
  Sync();
  sizeDelta_ = value;
  Changed();
}

Vector2 RectTransform::offsetMin() const {
  const RectTransform& self = Synced();
  return self.anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  const RectTransform& self = Synced();
  return self.anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::set_offsetMin(Vector2 value) {
  // offsetMin() syncs, so no separate Sync is needed. The opposite corner stays put: with
  // sizeDelta 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives sizeDelta 80
  // and position 10, and the maximum is still 50.
  const Vector2 offset = value - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Changed();
}

void RectTransform::set_offsetMax(Vector2 value) {
  const Vector2 offset = value - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Changed();
}

Rect RectTransform::rect() const {
  const RectTransform& self = Synced();
  return Rect(-Vector2::Scale(self.pivot_, self.size_), self.size_);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.f), Vector3(r.xMin(), r.yMax(), 0.f), Vector3(r.xMax(), r.yMax(), 0.f),
          Vector3(r.xMax(), r.yMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  // Fetched before the matrix, because this call syncs the placement that the matrix depends on.
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4 toWorld = localToWorldMatrix();
  for (Vector3& c : corners) c = toWorld.MultiplyPoint3x4(c);
  return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  const RectTransform* parent = parentRect();
  const int i = Index(axis);
  const float parentSize = parent ? parent->size_[i] : 0.f;
  // Takes off the part the anchors already supply: a size of 150 in a parent of 200 with anchors 0
  // and 1 needs a sizeDelta of -50.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  anchorMin_[i] = anchorMax_[i] = fromEnd ? 1.f : 0.f;
  sizeDelta_[i] = size;
  // The position refers to the pivot, so the pivot's share of the size is added to the inset. For
  // the right edge with inset 10, size 100 and pivot 0.5 it is -60.
  anchoredPosition_[i] = fromEnd ? -inset - size * (1.f - pivot_[i]) : inset + size * pivot_[i];
  Changed();
}

}  // namespace engine
