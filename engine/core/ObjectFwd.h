#pragma once

namespace engine {
class Object;
struct ObjectLife;
}  // namespace engine
