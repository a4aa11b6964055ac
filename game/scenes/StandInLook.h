#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShapeRenderer.h"

namespace game {

// Gives a template object its stand-in shape: a box of `size`, or a sphere, capsule or cylinder
// `size.x` wide and `size.y` tall, tinted `color`.
engine::ShapeRenderer* Look(engine::GameObject* go, engine::PrimitiveType type, engine::Vector3 size,
                            engine::Color color);

}  // namespace game
