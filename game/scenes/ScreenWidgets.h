#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class Transform;
}

namespace game {

// The few widgets the start scene and the blocking screens are made of, on the engine's UI.
// Positions are fractions of the parent's rectangle (anchors), so the pieces fit any screen.
namespace widgets {

// An overlay canvas scaled from 1080 × 1920.
engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
// A child spanning [min, max] of its parent.
engine::RectTransform* MakeArea(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                                engine::Vector2 max);
// A full-size image of one colour (a backdrop or a panel that takes the touches).
engine::Image* MakePanel(const std::string& name, engine::Transform& parent, engine::Color color);
engine::Text* MakeLabel(const std::string& name, engine::Transform& parent, engine::Vector2 min, engine::Vector2 max,
                        std::string text, int fontSize);
// A horizontal filled bar, empty at first; the fill is the returned image.
engine::Image* MakeFilledBar(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                             engine::Vector2 max);
engine::Button* MakeButton(const std::string& name, engine::Transform& parent, engine::Vector2 min,
                           engine::Vector2 max, std::string caption, std::function<void()> onClick);

}  // namespace widgets
}  // namespace game
