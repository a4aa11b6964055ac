/*
 * Moves a content rectangle inside a view by dragging, gliding, springing back or setting a
 * normalized position. The steps share two cached boxes, viewBounds_ and contentBounds_, both in
 * the view's local space, so UpdateBounds() has to run after anything moves or resizes and before
 * the boxes are read. Drag events place the content directly, while LateUpdate() derives velocity
 * from that movement, continues it after release and reports changes. CalculateOffset() supplies
 * the edge correction for both paths.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

bool LeftButton(const PointerEventData& data) { return data.button == PointerEventData::InputButton::Left; }

// From `content` to the space of `view` through the local transforms between them, so that a
// scale of 0 above the view (a popup scaling in) does not collapse the content; through the
// world when the content is not under the view.
Matrix4x4 ContentToView(const Transform& content, const Transform& view) {
  Matrix4x4 m = Matrix4x4::identity();
  for (const Transform* t = &content; t; t = t->parent()) {
    if (t == &view) return m;
    // Parents multiply on the left, so a corner passes through the content's own transform first.
    // The view's own transform is left out because the result is in its local space.
    m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
  }
  return view.worldToLocalMatrix() * content.localToWorldMatrix();
}

}  // namespace

RectTransform& ScrollRect::viewRect() const {
  RectTransform* view = viewport_.get();
  return view ? *view : rectTransform();
}

void ScrollRect::OnEnable() { UpdatePrevData(); }

// Drops the drag and the glide, so the object is at rest when it is enabled again.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
}

Bounds ScrollRect::ContentBoundsInView() const {
  const RectTransform* c = content_.get();
  if (!c) return Bounds();
  const Matrix4x4 toView = ContentToView(*c, viewRect());
  const auto corners = c->GetLocalCorners();
  // Seeded from a real corner; starting from zero would stretch the box to the view's origin.
  // Taking all corners gives an upright box even for rotated content.
  Vector3 min = toView.MultiplyPoint3x4(corners[0]), max = min;
  for (const Vector3& corner : corners) {
    const Vector3 p = toView.MultiplyPoint3x4(corner);
    min = Vector3::Min(min, p);
    max = Vector3::Max(max, p);
  }
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

void ScrollRect::UpdateBounds() {
  const Rect view = viewRect().rect();
  viewBounds_ = Bounds(Vector3(view.center().x, view.center().y, 0.f), Vector3(view.width, view.height, 0.f));
  contentBounds_ = ContentBoundsInView();
  const RectTransform* c = content_.get();
  if (!c) return;
  // Content smaller than the view counts as filling it, placed by its pivot.
  Vector3 size = contentBounds_.size();
  Vector3 centre = contentBounds_.center;
  const Vector2 pivot = c->pivot();
  const Vector3 excess = viewBounds_.size() - size;
  if (excess.x > 0.f) {
    // Keeps the pivot's side in place. With a view 100 wide, content at 0..60 and pivot x 0, the
    // excess is 40, the centre goes from 30 to 50 and the box becomes 0..100, with its left edge
    // unmoved.
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.size().x;
  }
  if (excess.y > 0.f) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.size().y;
  }
  contentBounds_ = Bounds(centre, size);
}

// The correction that brings the content's edges back to the view's after a further move by delta.
// With the view at 0..100 and content at -20..130, a delta of 30 puts the left edge at 10, so the
// offset is -10. Zero means no gap beyond the 0.001 tolerance.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Vector2 min = contentBounds_.min().xy(), max = contentBounds_.max().xy();
  const Vector2 viewMin = viewBounds_.min().xy(), viewMax = viewBounds_.max().xy();
  if (horizontal_) {
    min.x += delta.x;
    max.x += delta.x;
    const float maxOffset = viewMax.x - max.x, minOffset = viewMin.x - min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical_) {
    min.y += delta.y;
    max.y += delta.y;
    const float maxOffset = viewMax.y - max.y, minOffset = viewMin.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // Resistance grows with distance and the result stays below viewSize: with a view of 100,
  // pulling 100 too far shows about 35.5.
  return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  // A locked axis keeps its present value, whatever the drag or glide asked for.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position.x == current.x && position.y == current.y) return;
  c->set_anchoredPosition(position);
  UpdateBounds();
}

float ScrollRect::NormalizedPosition(int axis) const {
  // A const getter that still refreshes the cached boxes, so the answer reflects the current
  // layout.
  auto* self = const_cast<ScrollRect*>(this);
  CanvasUpdate::PerformUpdate();
  self->UpdateBounds();
  const float contentSize = contentBounds_.size()[axis], viewSize = viewBounds_.size()[axis];
  const float contentMin = contentBounds_.min()[axis], viewMin = viewBounds_.min()[axis];
  // Nothing to scroll, and the division below would be by zero; the answer is just one end or the
  // other.
  if (contentSize <= viewSize) return viewMin > contentMin ? 1.f : 0.f;
  return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  CanvasUpdate::PerformUpdate();
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // Where the content's lower edge has to lie. With 100 hidden and the view starting at 0, a value
  // of 1 puts it at -100 and 0.5 at -50. The value is not clamped.
  const float contentMinPosition = viewBounds_.min()[axis] - value * hidden;
  Vector3 local = c->localPosition();
  const float target = local[axis] + contentMinPosition - contentBounds_.min()[axis];
  if (std::fabs(local[axis] - target) > 0.01f) {
    local[axis] = target;
    c->set_localPosition(local);
    // Stops the glide on this axis, which would otherwise carry the content off the position just
    // set.
    velocity_[axis] = 0.f;
    UpdateBounds();
  }
}

void ScrollRect::set_normalizedPosition(Vector2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (LeftButton(data)) velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  // Only the finger that started the drag drives it.
  if (!LeftButton(data) || !IsActive() || !content_ || dragging_) return;
  // A view that covers no area (scaled to 0) gives the finger no place to start from.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position, pointerStartLocalCursor_))
    return;
  dragPointerId_ = data.pointerId;
  UpdateBounds();
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.pointerId != dragPointerId_ || !LeftButton(data) || !IsActive() || !content_) return;
  Vector2 localCursor;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position, localCursor)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than the last event, so edge corrections do not add
  // up and the content follows the finger back.
  Vector2 position = contentStartPosition_ + (localCursor - pointerStartLocalCursor_);
  // The cached box reflects the current position, so the offset needs the move relative to that,
  // not to the drag's start.
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    // The offset has already put the content on the edge; subtracting the damped part lets it hang
    // over by that much.
    if (offset.x != 0.f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0.f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  // Leaves velocity_ alone, because LateUpdate() glides on with it.
  if (LeftButton(data) && data.pointerId == dragPointerId_) dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  LayoutRebuilder::RebuildMarked();  // content resized during Update counts this frame
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime;
  const Vector2 offset = CalculateOffset(Vector2::zero());
  if (!dragging_ && dt > 0.f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring applies even without inertia, and takes over the glide's velocity once an edge
      // has been passed.
      if (movementType_ == MovementType::Elastic && offset[axis] != 0.f) {
        float speed = velocity_[axis];
        position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_,
                                           Mathf::Infinity, dt);
        velocity_[axis] = std::fabs(speed) < 1.f ? 0.f : speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 is 135 after one second in any number of frames.
        velocity_[axis] *= std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.f;
      }
    }
    // Checks the proposed position, so the content never shows a frame beyond the edge.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0.f) {
    const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends over several frames to smooth uneven finger movement; at a dt of 0.02 it goes a fifth
    // of the way. A finger held still draws the velocity towards zero.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.f);
  }
  // prevPosition_ is also the base of the velocity above, so it may be updated only after that
  // step.
  if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || c->anchoredPosition() != prevPosition_) {
    onValueChanged_.Invoke(normalizedPosition());
    UpdatePrevData();
  }
}

void ScrollRect::UpdatePrevData() {
  if (RectTransform* c = content_.get()) prevPosition_ = c->anchoredPosition();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
}

}  // namespace engine
