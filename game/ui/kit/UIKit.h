#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "game/foundation/Sfx.h"

// The builders every screen, popup and bar is made of: what an editor's prefabs would hold.
// Each makes its object under `parent` (active, stretched over the parent unless placed) and
// returns its main component; place it afterwards with Place or Stretch. Sizes are in units of
// the 1080 x 1920 reference screen.
class UIKit {
 public:
  static constexpr float kReferenceWidth = 1080.f;
  static constexpr float kReferenceHeight = 1920.f;

  // A root canvas scaled with the screen from the reference size (matching height), with its
  // sorting order; under `parent` when given (a persistent service's own overlay).
  static engine::Canvas* Canvas(const std::string& name, int sortingOrder = 0, engine::Transform* parent = nullptr);

  // Anchors the element at `anchor` of its parent (0..1 each way), pivot in its centre, at
  // `position` from that point, `size` large.
  static void Place(engine::RectTransform& rt, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
  // Spans the element over the share [min, max] of its parent (0..1 each way).
  static void Span(engine::RectTransform& rt, engine::Vector2 min, engine::Vector2 max);
  // Stretches the element over its parent, inset by `inset` on every side.
  static void Stretch(engine::RectTransform& rt, float inset = 0.f);

  // A panel: an empty element stretched over its parent whose first child is a full-screen
  // backdrop of `backdrop` colour that takes every touch that reaches it.
  static engine::RectTransform* Panel(const std::string& name, engine::Transform& parent,
                                      engine::Color backdrop = {0.f, 0.f, 0.f, 0.6f});
  // A label: centred white text of `fontSize`, rich text on, stretched over the parent.
  static engine::Text* Label(const std::string& name, engine::Transform& parent, std::string text, int fontSize = 40,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
  // An image of the stand-in sprite `sprite` (none: a plain rectangle) tinted `color`.
  static engine::Image* Image(const std::string& name, engine::Transform& parent, std::string_view sprite = {},
                              engine::Color color = {1.f, 1.f, 1.f, 1.f});
  // A button: an image of `sprite` with a child label "Text" (omitted when `text` is empty) that
  // plays `sound` on each click before the listeners added later (Sfx::None: silent).
  static engine::Button* Button(const std::string& name, engine::Transform& parent, std::string text,
                                Sfx sound = Sfx::UIButtonGeneric, std::string_view sprite = "ui/button");
  // A filled bar: a background image with a child "Fill", filled horizontally from the left by
  // `fill`; returns the fill image.
  static engine::Image* Bar(const std::string& name, engine::Transform& parent, float fill = 1.f,
                            engine::Color fillColor = {0.42f, 0.8f, 0.47f, 1.f});
  // A vertical scroll list: a clipped "Viewport" holding "Content", which stacks its children
  // from the top with `spacing` and grows to fit them. Add rows under scroll->content().
  // The same viewport and "Content", growing to the preferred height of what is added to it (a
  // layout group of the caller's).
  static engine::ScrollRect* ScrollArea(const std::string& name, engine::Transform& parent);
  static engine::ScrollRect* ScrollList(const std::string& name, engine::Transform& parent, float spacing = 20.f);

  // A popup frame: a panel (the popup's root, returned) with a centred "Window" of `size`, a
  // "Title" label at its top and a "ButtonClose" at its top-right corner. The close button plays
  // no sound of its own: closing a popup plays the close sound.
  struct Frame {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* window = nullptr;
    engine::Text* title = nullptr;
    engine::Button* close = nullptr;
  };
  static Frame PopupFrame(const std::string& name, engine::Transform& parent, std::string title,
                          engine::Vector2 size = {900.f, 1100.f});

 private:
  static engine::RectTransform* Element(const std::string& name, engine::Transform& parent);
};
