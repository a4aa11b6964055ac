#pragma once

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A viewport onto a larger content rectangle that a finger drags. Past the edges the content
// springs back (Elastic), stops (Clamped) or goes on (Unrestricted); after a release it glides
// on with its velocity, slowing by decelerationRate per second (inertia). Movement runs on
// unscaled time in LateUpdate, so it works while the game is paused.
//
// normalizedPosition is 0..1 along each axis: (0, 0) shows the content's bottom-left, (1, 1)
// its top-right (vertical 1 is the top).
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content() const { return content_.get(); }
  void set_content(RectTransform* value) { content_ = value; }
  // The visible area: the viewport, or this object's rectangle without one.
  RectTransform* viewport() const { return viewport_.get(); }
  void set_viewport(RectTransform* value) { viewport_ = value; }
  RectTransform& viewRect() const;

  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void set_movementType(MovementType value) { movementType_ = value; }
  float elasticity() const { return elasticity_; }
  void set_elasticity(float value) { elasticity_ = value; }
  bool inertia() const { return inertia_; }
  void set_inertia(bool value) { inertia_ = value; }
  float decelerationRate() const { return decelerationRate_; }
  void set_decelerationRate(float value) { decelerationRate_ = value; }
  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 value) { velocity_ = value; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void set_normalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  // Called with the normalized position whenever the content moves.
  UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  void StopMovement() { velocity_ = Vector2::zero(); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  void UpdateBounds();
  Bounds ContentBoundsInView() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void UpdatePrevData();
  static float RubberDelta(float overStretching, float viewSize);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vector2 velocity_;
  UIEvent<Vector2> onValueChanged_;

  bool dragging_ = false;
  int dragPointerId_ = 0;  // the finger driving the drag
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  Bounds viewBounds_;
  Bounds contentBounds_;
  Vector2 prevPosition_;
  Bounds prevViewBounds_;
  Bounds prevContentBounds_;
};

}  // namespace engine
