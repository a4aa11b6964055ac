/*
 * Builds UI objects in code by stacking small builders. Element makes a stretched rectangle, Image
 * and Label add a component to one, and Button, Bar, Panel, ScrollArea and PopupFrame combine
 * those into larger pieces. Place, Span and Stretch overwrite the anchors, pivot and size of an
 * existing rectangle, so the last one called decides its layout. Nothing is remembered here
 * between calls.
 */
#include "game/ui/kit/UIKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/foundation/SoundFxManager.h"
#include "game/ui/kit/SpriteLibrary.h"

engine::RectTransform* UIKit::Element(const std::string& name, engine::Transform& parent) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, &parent);
  Stretch(*rt);
  return rt;
}

engine::Canvas* UIKit::Canvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
  auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(sortingOrder);
  auto* scaler = rt->gameObject().AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({kReferenceWidth, kReferenceHeight});
  // 1 scales by height alone: a 1080 x 2400 screen scales by 2400 / 1920 = 1.25, leaving 864 units
  // of width, so layouts must allow for less than the reference width.
  scaler->set_matchWidthOrHeight(1.f);
  canvas->UpdateRootRect();
  return canvas;
}

// Both anchors sit on one point, so the size delta is the element's full size and does not follow
// the parent's.
void UIKit::Place(engine::RectTransform& rt, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  rt.set_anchorMin(anchor);
  rt.set_anchorMax(anchor);
  rt.set_pivot({0.5f, 0.5f});
  rt.set_sizeDelta(size);
  rt.set_anchoredPosition(position);
}

void UIKit::Span(engine::RectTransform& rt, engine::Vector2 min, engine::Vector2 max) {
  rt.set_anchorMin(min);
  rt.set_anchorMax(max);
  rt.set_pivot({0.5f, 0.5f});
  // Zero offsets put the edges right on the anchors: min {0, 0.5} and max {1, 1} cover the
  // parent's upper half at any size.
  rt.set_offsetMin({0.f, 0.f});
  rt.set_offsetMax({0.f, 0.f});
}

void UIKit::Stretch(engine::RectTransform& rt, float inset) {
  rt.set_anchorMin({0.f, 0.f});
  rt.set_anchorMax({1.f, 1.f});
  rt.set_pivot({0.5f, 0.5f});
  rt.set_offsetMin({inset, inset});
  // The maximum offset is measured from the parent's top-right corner, hence the minus: an inset
  // of 20 in a parent 400 wide spans 20 to 380.
  rt.set_offsetMax({-inset, -inset});
}

engine::RectTransform* UIKit::Panel(const std::string& name, engine::Transform& parent, engine::Color backdrop) {
  engine::RectTransform* panel = Element(name, parent);
  // Created before the caller adds anything, so it stays the first child. Its raycast target is
  // left on, unlike a label's or a bar's, because it has to stop touches.
  Image("Backdrop", *panel, {}, backdrop);
  return panel;
}

engine::Text* UIKit::Label(const std::string& name, engine::Transform& parent, std::string text, int fontSize,
                           engine::TextAnchor alignment) {
  auto* label = Element(name, parent)->gameObject().AddComponent<engine::Text>();
  label->set_text(std::move(text));
  label->set_fontSize(fontSize);
  label->set_alignment(alignment);
  // Otherwise a label lying over a button would take the clicks meant for it.
  label->set_raycastTarget(false);
  return label;
}

engine::Image* UIKit::Image(const std::string& name, engine::Transform& parent, std::string_view sprite,
                            engine::Color color) {
  auto* image = Element(name, parent)->gameObject().AddComponent<engine::Image>();
  if (!sprite.empty()) image->set_sprite(SpriteLibrary::Get(sprite));
  image->set_color(color);
  return image;
}

engine::Button* UIKit::Button(const std::string& name, engine::Transform& parent, std::string text, Sfx sound,
                              std::string_view sprite) {
  engine::Image* image = Image(name, parent, sprite);
  auto* button = image->gameObject().AddComponent<engine::Button>();
  if (sound != Sfx::None)
    button->onClick().AddListener([sound] {
      // Looked up at each click and not when the button is built, so the button works whether or
      // not the manager exists at either time.
      if (SoundFxManager* fx = SoundFxManager::Instance()) fx->PlaySfx(sound);
    });
  if (!text.empty()) Label("Text", image->transform(), std::move(text));
  return button;
}

engine::Image* UIKit::Bar(const std::string& name, engine::Transform& parent, float fill, engine::Color fillColor) {
  engine::Image* back = Image(name, parent, "ui/bar_back");
  // Neither image takes touches, so a bar can lie over other controls.
  back->set_raycastTarget(false);
  engine::Image* bar = Image("Fill", back->transform(), {}, fillColor);
  bar->set_raycastTarget(false);
  bar->set_type(engine::Image::Type::Filled);
  bar->set_fillMethod(engine::Image::FillMethod::Horizontal);
  bar->set_fillOrigin(static_cast<int>(engine::Image::OriginHorizontal::Left));
  // The fill image keeps the full size of the background and only this amount changes: 0.25 shows
  // the left quarter. Callers animate the bar through the returned image.
  bar->set_fillAmount(fill);
  return bar;
}

engine::ScrollRect* UIKit::ScrollArea(const std::string& name, engine::Transform& parent) {
  engine::RectTransform* root = Element(name, parent);
  auto* scroll = root->gameObject().AddComponent<engine::ScrollRect>();
  engine::Image* viewport = Image("Viewport", *root, {}, {1.f, 1.f, 1.f, 0.f});  // catches drags between rows
  viewport->gameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = engine::RectTransform::Create("Content", &viewport->transform());
  // Anchored and pivoted at the viewport's top edge, the content grows downwards as rows are added
  // and the first row stays at the top. The zero width delta keeps it as wide as the viewport.
  content->set_anchorMin({0.f, 1.f});
  content->set_anchorMax({1.f, 1.f});
  content->set_pivot({0.5f, 1.f});
  content->set_sizeDelta({0.f, 0.f});
  content->set_anchoredPosition({0.f, 0.f});
  // The height comes from a layout group on the same object: ScrollList adds one, while users of
  // ScrollArea bring their own.
  content->gameObject().AddComponent<engine::ContentSizeFitter>()->set_verticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  scroll->set_viewport(&viewport->rectTransform());
  scroll->set_content(content);
  scroll->set_horizontal(false);
  scroll->set_vertical(true);
  scroll->set_movementType(engine::ScrollRect::MovementType::Clamped);
  return scroll;
}

engine::ScrollRect* UIKit::ScrollList(const std::string& name, engine::Transform& parent, float spacing) {
  engine::ScrollRect* scroll = ScrollArea(name, parent);
  auto* column = scroll->content()->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  column->set_spacing(spacing);
  // With expansion and height control both off, rows keep their own heights, so each row must be
  // given one by whoever adds it.
  column->set_childForceExpandHeight(false);
  column->set_childControlHeight(false);
  return scroll;
}

UIKit::Frame UIKit::PopupFrame(const std::string& name, engine::Transform& parent, std::string title,
                               engine::Vector2 size) {
  Frame frame;
  frame.root = Panel(name, parent);
  engine::Image* window = Image("Window", *frame.root, "ui/frame");
  frame.window = &window->rectTransform();
  Place(*frame.window, {0.5f, 0.5f}, {0.f, 0.f}, size);
  frame.title = Label("Title", *frame.window, std::move(title), 56);
  // The centre lies 80 below the window's top edge, so the title covers 20 to 140 below it. At a
  // width of 900 it is 660 wide, with 120 left on each side.
  Place(frame.title->rectTransform(), {0.5f, 1.f}, {0.f, -80.f}, {size.x - 240.f, 120.f});
  // Sfx::None adds no listener, so the button does nothing until the caller attaches one.
  frame.close = Button("ButtonClose", *frame.window, {}, Sfx::None, "ui/close");
  // The centre is 70 in from both edges and half the size is 55, which leaves a margin of 15.
  Place(frame.close->rectTransform(), {1.f, 1.f}, {-70.f, -70.f}, {110.f, 110.f});
  return frame;
}
