#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// A sprite (or a plain rectangle when there is none) tinted by the colour: stretched (Simple),
// nine-sliced by the sprite's border (Sliced) or partly shown (Filled: a bar along one axis or
// a pie of 90, 180 or 360 degrees, fillAmount of it, from fillOrigin).
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values by fill method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  enum class Origin360 { Bottom, Right, Top, Left };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> sprite);
  Type type() const { return type_; }
  void set_type(Type value) { type_ = value; }
  bool preserveAspect() const { return preserveAspect_; }
  void set_preserveAspect(bool value) { preserveAspect_ = value; }
  bool fillCenter() const { return fillCenter_; }
  void set_fillCenter(bool value) { fillCenter_ = value; }
  FillMethod fillMethod() const { return fillMethod_; }
  void set_fillMethod(FillMethod value) { fillMethod_ = value; }
  // Clamped to 0..1; NaN logs an error and changes nothing.
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float value);
  bool fillClockwise() const { return fillClockwise_; }
  void set_fillClockwise(bool value) { fillClockwise_ = value; }
  int fillOrigin() const { return fillOrigin_; }
  void set_fillOrigin(int value) { fillOrigin_ = value; }

  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;
  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  float minWidth() const override;
  float preferredWidth() const override;
  float minHeight() const override;
  float preferredHeight() const override;

  void PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const override;

 private:
  Rect SpriteUV() const;
  Rect DrawingRect() const;
  void AddSliced(class UIGeometryBuilder& builder, const Rect& rect) const;
  void AddFilled(class UIGeometryBuilder& builder, const Rect& rect) const;
  void AddRadial(class UIGeometryBuilder& builder, const Rect& rect) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.f;
  bool fillClockwise_ = true;
  int fillOrigin_ = 0;
};

}  // namespace engine
