/*
 * Adds a tinted shape renderer to an object, taking the radius from half the width: size {2, 3, 2}
 * gives radius 1 and height 3.
 */
#include "game/scenes/StandInLook.h"

namespace game {

engine::ShapeRenderer* Look(engine::GameObject* go, engine::PrimitiveType type, engine::Vector3 size,
                            engine::Color color) {
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->set_shape(type);
  shape->set_size(size);
  shape->set_radius(size.x * 0.5f);
  shape->set_height(size.y);
  shape->set_color(color);
  return shape;
}

}  // namespace game
