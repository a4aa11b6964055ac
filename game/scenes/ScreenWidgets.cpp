/*
 * Builds simple UI pieces out of engine components, each as a new child object whose component is
 * returned for the caller to adjust. MakeArea is the base of all but the canvas: it turns two
 * fractions of the parent into a rectangle, and the panel, label, bar and button add their
 * components to such an area. The bar and the button are composites that reuse the panel and label
 * helpers for their inner parts.
 */
#include "game/scenes/ScreenWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::widgets {

engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
  auto* rt = engine::RectTransform::Create(name, parent);
  auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(sortingOrder);
  auto* scaler = rt->gameObject().AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080.f, 1920.f});
  return canvas;
}

engine::RectTransform* MakeArea(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                                engine::Vector2 max) {
  auto* rt = engine::RectTransform::Create(name, &parent);
  rt->set_anchorMin(min);
  rt->set_anchorMax(max);
  // With both offsets at zero the edges lie exactly on the anchors, so the area follows its
  // parent's size. In a parent 1000 wide, min.x = 0.1 and max.x = 0.9 cover 100 to 900.
  rt->set_offsetMin({0.f, 0.f});
  rt->set_offsetMax({0.f, 0.f});
  return rt;
}

engine::Image* MakePanel(const std::string& name, engine::Transform& parent, engine::Color color) {
  auto* image = MakeArea(name, parent, {0.f, 0.f}, {1.f, 1.f})->gameObject().AddComponent<engine::Image>();
  image->set_color(color);
  return image;
}

engine::Text* MakeLabel(const std::string& name, engine::Transform& parent, engine::Vector2 min, engine::Vector2 max,
                        std::string text, int fontSize) {
  auto* label = MakeArea(name, parent, min, max)->gameObject().AddComponent<engine::Text>();
  label->set_fontSize(fontSize);
  label->set_alignment(engine::TextAnchor::MiddleCenter);
  label->set_text(std::move(text));
  return label;
}

engine::Image* MakeFilledBar(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                             engine::Vector2 max) {
  // The given name and rectangle belong to the background, and the fill is its full-size child. A
  // caller that wants to move or hide the whole bar must therefore go to the parent of the
  // returned image.
  auto* back = MakeArea(name, parent, min, max);
  back->gameObject().AddComponent<engine::Image>()->set_color({0.15f, 0.15f, 0.2f, 1.f});
  auto* fill = MakePanel("Fill", *back, {0.95f, 0.7f, 0.1f, 1.f});
  fill->set_type(engine::Image::Type::Filled);
  fill->set_fillMethod(engine::Image::FillMethod::Horizontal);
  fill->set_fillAmount(0.f);
  return fill;
}

engine::Button* MakeButton(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                           engine::Vector2 max, std::string caption, std::function<void()> onClick) {
  auto* rt = MakeArea(name, parent, min, max);
  rt->gameObject().AddComponent<engine::Image>()->set_color({0.2f, 0.5f, 0.9f, 1.f});
  auto* button = rt->gameObject().AddComponent<engine::Button>();
  button->onClick().AddListener(std::move(onClick));
  MakeLabel("Text", *rt, {0.f, 0.f}, {1.f, 1.f}, std::move(caption), 48);
  return button;
}

}  // namespace game::widgets
