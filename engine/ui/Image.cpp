/*
 * Builds the geometry of a sprite image and reports the sizes layouts ask for. PopulateDraw takes
 * the rectangle from DrawingRect, lets the image type decide which shapes are added, then attaches
 * the sprite's texture. Radial fills are worked out in a unit square by PieOf and AddRadial before
 * being stretched onto the rectangle. Layout sizes, native size and slice borders share
 * pixelsPerUnit, so they stay in the same scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGeometryBuilder.h"

namespace engine {
namespace {

// Where a ray from `centre` at `degrees` leaves the rectangle.
Vector2 BoundaryPoint(Vector2 centre, float degrees, const Rect& r) {
  const float rad = degrees * Mathf::Deg2Rad;
  const Vector2 d{std::cos(rad), std::sin(rad)};
  // Gives the distance along the ray to the side it heads for. A nearly parallel axis returns
  // infinity, so the other axis wins: from (0.5, 0.5) at 0 degrees x gives 0.5 and y infinity, so
  // the ray leaves at (1, 0.5).
  const auto reach = [](float from, float dir, float lo, float hi) {
    if (dir > 1e-6f) return (hi - from) / dir;
    if (dir < -1e-6f) return (lo - from) / dir;
    return std::numeric_limits<float>::infinity();
  };
  const float t = std::min(reach(centre.x, d.x, r.xMin(), r.xMax()), reach(centre.y, d.y, r.yMin(), r.yMax()));
  return centre + d * t;
}

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -450 becomes -90 and then 270.
  float w = std::fmod(degrees, 360.f);
  return w < 0.f ? w + 360.f : w;
}

struct Pie {
  Vector2 centre;
  float startDegrees;  // where a clockwise fill starts
  float sweep;         // 90, 180 or 360
};

// The tables are indexed by origin in the order of the Origin enums, so reordering either one
// breaks the other. For Radial90 from the bottom left, the centre is that corner and a clockwise
// fill runs from 90 degrees (up) to 0 (right). Origins out of range are clamped.
Pie PieOf(Image::FillMethod method, int origin, const Rect& r) {
  const Vector2 mid = r.center();
  switch (method) {
    case Image::FillMethod::Radial90: {
      static constexpr float kStart[] = {90.f, 0.f, -90.f, 180.f};
      const Vector2 corners[] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
      const int i = std::clamp(origin, 0, 3);
      return {corners[i], kStart[i], 90.f};
    }
    case Image::FillMethod::Radial180: {
      static constexpr float kStart[] = {180.f, 90.f, 0.f, -90.f};
      const Vector2 edges[] = {{mid.x, r.yMin()}, {r.xMin(), mid.y}, {mid.x, r.yMax()}, {r.xMax(), mid.y}};
      const int i = std::clamp(origin, 0, 3);
      return {edges[i], kStart[i], 180.f};
    }
    default: {
      static constexpr float kStart[] = {-90.f, 0.f, 90.f, 180.f};
      return {mid, kStart[std::clamp(origin, 0, 3)], 360.f};
    }
  }
}

}  // namespace

void Image::set_sprite(std::shared_ptr<Sprite> sprite) {
  if (sprite_ == sprite) return;
  sprite_ = std::move(sprite);
  SetLayoutDirty();
}

void Image::set_fillAmount(float value) {
  // A stored NaN would slip past the fillAmount_ <= 0 test in AddFilled and end up in the
  // vertices.
  if (std::isnan(value)) {
    Debug::LogError("Image '" + name() + "': fill amount is NaN; ignored");
    return;
  }
  fillAmount_ = Mathf::Clamp01(value);
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
// cover 32 units. A missing sprite or canvas counts as 100, and a reference of zero or less gives
// 1 instead of a bad division.
float Image::pixelsPerUnit() const {
  const float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.f;
  return reference > 0.f ? spritePpu / reference : 1.f;
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform& rt = rectTransform();
  // Joining the anchors at one point makes sizeDelta the size itself, not an offset from the
  // parent's size.
  rt.set_anchorMax(rt.anchorMin());
  rt.set_sizeDelta(sprite_->rect().size() / pixelsPerUnit());
}

float Image::minWidth() const {
  // Only a sliced image has a minimum: the room its two opposite borders need at full size.
  if (!sprite_ || type_ != Type::Sliced) return 0.f;
  return (sprite_->border().x + sprite_->border().z) / pixelsPerUnit();
}

float Image::minHeight() const {
  if (!sprite_ || type_ != Type::Sliced) return 0.f;
  return (sprite_->border().y + sprite_->border().w) / pixelsPerUnit();
}

float Image::preferredWidth() const { return sprite_ ? sprite_->rect().width / pixelsPerUnit() : 0.f; }
float Image::preferredHeight() const { return sprite_ ? sprite_->rect().height / pixelsPerUnit() : 0.f; }

Rect Image::SpriteUV() const { return sprite_ ? sprite_->uvRect() : Rect(0.f, 0.f, 1.f, 1.f); }

Rect Image::DrawingRect() const {
  Rect r = rectTransform().rect();
  // Sliced images fill the whole rectangle, and zero heights are left out because both ratios
  // divide by a height.
  if (!preserveAspect_ || !sprite_ || type_ == Type::Sliced || sprite_->rect().height <= 0.f || r.height <= 0.f)
    return r;
  const float spriteRatio = sprite_->rect().width / sprite_->rect().height;
  const Vector2 pivot = rectTransform().pivot();
  // A 200 by 100 sprite in a 100 by 100 rectangle keeps the width and gets height 50. The freed 50
  // is split by the pivot, so a pivot of 0.5 raises the bottom edge by 25 and a pivot of 0 leaves
  // it in place.
  if (spriteRatio > r.width / r.height) {
    const float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * pivot.y;
  } else {
    const float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  }
  return r;
}

void Image::PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const {
  UIGeometryBuilder builder(LocalToScreen(), DrawColor(context));
  const Rect rect = DrawingRect();
  switch (type_) {
    case Type::Simple: builder.AddQuad(rect, SpriteUV()); break;
    case Type::Sliced: AddSliced(builder, rect); break;
    case Type::Filled: AddFilled(builder, rect); break;
  }
  if (builder.empty()) return;
  UIGeometry geometry = builder.Take();
  if (sprite_) geometry.texture = sprite_->texture();
  items.push_back(MakeItem(context, std::move(geometry)));
}

void Image::AddSliced(UIGeometryBuilder& builder, const Rect& rect) const {
  const Rect uv = SpriteUV();
  // Returning here also guards the texture lookups below, which need a sprite.
  if (!sprite_ || sprite_->border() == Vector4::zero()) {
    builder.AddQuad(rect, uv);
    return;
  }
  const Vector4 border = sprite_->border();  // left, bottom, right, top in sprite pixels
  const float ppu = pixelsPerUnit();
  Vector4 b = border / ppu;
  // Borders larger than the rectangle shrink in proportion.
  const float scaleX = b.x + b.z > rect.width && b.x + b.z > 0.f ? rect.width / (b.x + b.z) : 1.f;
  const float scaleY = b.y + b.w > rect.height && b.y + b.w > 0.f ? rect.height / (b.y + b.w) : 1.f;
  // Left and right borders of 30 on a width of 40 become 20 each, leaving the middle column no
  // width.
  b.x *= scaleX;
  b.z *= scaleX;
  b.y *= scaleY;
  b.w *= scaleY;
  const float texW = static_cast<float>(sprite_->texture()->width());
  const float texH = static_cast<float>(sprite_->texture()->height());
  const float xs[] = {rect.xMin(), rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax()};
  const float ys[] = {rect.yMin(), rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax()};
  // The texture cuts use the unscaled border, so shrunken corners still show their whole artwork.
  const float us[] = {uv.xMin(), uv.xMin() + border.x / texW, uv.xMax() - border.z / texW, uv.xMax()};
  const float vs[] = {uv.yMin(), uv.yMin() + border.y / texH, uv.yMax() - border.w / texH, uv.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter_) continue;
      builder.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                      Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]));
    }
}

void Image::AddFilled(UIGeometryBuilder& builder, const Rect& rect) const {
  if (fillAmount_ <= 0.f) return;
  const Rect uv = SpriteUV();
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // Origin 1 means right or top; other values fill from the left or bottom. Rectangle and
    // texture are cut by the same share, so the sprite is revealed, not squeezed: 0.25 of a 200
    // wide bar from the right shows its last 50 units and last quarter of texture.
    const bool fromEnd = fillOrigin_ == 1;
    Rect part = rect, partUV = uv;
    const float keep = rect.size()[axis] * fillAmount_;
    const float keepUV = uv.size()[axis] * fillAmount_;
    if (axis == 0) {
      if (fromEnd) part.x = rect.xMax() - keep, partUV.x = uv.xMax() - keepUV;
      part.width = keep;
      partUV.width = keepUV;
    } else {
      if (fromEnd) part.y = rect.yMax() - keep, partUV.y = uv.yMax() - keepUV;
      part.height = keep;
      partUV.height = keepUV;
    }
    builder.AddQuad(part, partUV);
    return;
  }
  AddRadial(builder, rect);
}

// The pie is cut in the image's 0..1 space and stretched onto the rectangle, so that the filled
// share of a non-square image is the fill amount.
void Image::AddRadial(UIGeometryBuilder& builder, const Rect& rect) const {
  const Rect unit(0.f, 0.f, 1.f, 1.f);
  const Pie pie = PieOf(fillMethod_, fillOrigin_, unit);
  const float filled = pie.sweep * fillAmount_;
  // Angles run clockwise (decreasing) from the start, or counter-clockwise from the far end of
  // a 90 or 180 degree pie (from the start itself for a full circle).
  const float direction = fillClockwise_ ? -1.f : 1.f;
  // From the bottom left, a counter-clockwise quarter starts at 90 - 90 = 0 degrees and rises to
  // 90.
  const float start = fillClockwise_ || pie.sweep == 360.f ? pie.startDegrees : pie.startDegrees - pie.sweep;

  std::vector<std::pair<float, Vector2>> corners;  // (sweep travelled, corner)
  for (Vector2 c : {unit.min(), Vector2(unit.xMin(), unit.yMax()), unit.max(), Vector2(unit.xMax(), unit.yMin())}) {
    const Vector2 d = c - pie.centre;
    // A quarter pie is centred on a corner, which has no direction from itself and is already the
    // fan's centre.
    if (d.sqrMagnitude() < 1e-8f) continue;
    const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    const float travelled = Wrap360((angle - start) * direction);
    // Keeps corners strictly inside the fill, as the ends get their own points. Half a clockwise
    // circle from the bottom sweeps 180 degrees and keeps the bottom left (45) and top left (135),
    // but not the top right (225).
    if (travelled > 1e-3f && travelled < filled - 1e-3f) corners.emplace_back(travelled, c);
  }
  // Corners were gathered in a fixed order; the outline must follow the direction of travel or the
  // fan would fold over itself.
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto onRect = [&](Vector2 p) { return rect.min() + Vector2::Scale(p, rect.size()); };
  std::vector<Vector2> outline{onRect(BoundaryPoint(pie.centre, start, unit))};
  for (const auto& [travelled, corner] : corners) outline.push_back(onRect(corner));
  // For a full circle this lands on the starting point again and closes the outline.
  outline.push_back(onRect(BoundaryPoint(pie.centre, start + direction * filled, unit)));
  builder.AddFan(onRect(pie.centre), outline, rect, SpriteUV());
}

}  // namespace engine
