#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {
class GameObject;
}

namespace game {

// A stand-in shape of the given size (its radius half the width, its height the size's y) and
// colour on the object.
engine::ShapeRenderer* Look(engine::GameObject* go, engine::PrimitiveType type, engine::Vector3 size, engine::Color color);

}  // namespace game
