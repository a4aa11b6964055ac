#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

enum class BlendMode { Opaque, AlphaBlend, Additive };

// Render queues: lower draws first.
struct RenderQueue {
  static constexpr int Background = 1000;
  static constexpr int Geometry = 2000;
  static constexpr int AlphaTest = 2450;
  static constexpr int Transparent = 3000;
  static constexpr int Overlay = 4000;
};

// What a shader is to the engine: how it blends, where it queues, whether the world bend applies
// to it, and the properties (with their defaults) a new material of it starts with.
struct ShaderSettings {
  BlendMode blendMode = BlendMode::Opaque;
  int renderQueue = RenderQueue::Geometry;
  bool lit = false;
  bool bendsWorld = false;  // vertices go through the world bend (WorldBend)
  std::vector<std::pair<std::string, Color>> colors;
  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::string> textures;
};

// Shaders by name. The engine registers its built-in ones (see engine/README.md); the game may
// register more. Shaders live for the whole program, so a Shader* never dangles. Main thread only.
class Shader : public Object {
 public:
  // Null, with a logged error, for a name nobody registered.
  static Shader* Find(std::string_view name);
  // Registers a shader, or replaces the settings of the one with that name (same pointer).
  static Shader* Register(std::string name, ShaderSettings settings);
  // The magenta shader a material falls back to when it has none.
  static Shader* ErrorShader();
  static std::vector<std::string> RegisteredNames();

  const ShaderSettings& settings() const { return settings_; }
  BlendMode blendMode() const { return settings_.blendMode; }
  int renderQueue() const { return settings_.renderQueue; }
  bool lit() const { return settings_.lit; }
  bool bendsWorld() const { return settings_.bendsWorld; }

  struct Key {};  // Register makes shaders
  Shader(Key, std::string name, ShaderSettings settings) : Object(std::move(name)), settings_(std::move(settings)) {}

 private:
  ShaderSettings settings_;
};

}  // namespace engine
