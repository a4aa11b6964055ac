#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader and its property values by name: colours, floats, vectors, textures with their
// offsets and scales, keywords, and the render queue. Materials are assets shared through
// std::shared_ptr; Renderer::material() gives a renderer its own copy. A new material starts with
// its shader's defaults; reading a property nobody set gives its type's neutral value (white for
// "_Color", black otherwise, 0, no texture, offset 0 and scale 1).
class Material : public Object {
 public:
  // A null shader logs an error and takes the magenta error shader.
  explicit Material(Shader* shader, std::string name = {});
  // A copy of the shader and every property, under the same name.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  Shader* shader() const { return shader_; }
  // Keeps the values already set and adds the new shader's defaults for the others.
  void set_shader(Shader* shader);

  // "_Color", "_MainTex" and its offset and scale.
  Color color() const { return GetColor("_Color"); }
  void set_color(Color value) { SetColor("_Color", value); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void set_mainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void set_mainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

  // The material's own queue, or its shader's while it has none (-1).
  int renderQueue() const;
  void set_renderQueue(int queue);

  bool HasProperty(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  // Takes every property value of `other`; the shader stays.
  void CopyPropertiesFromMaterial(const Material& other);

  // Rises with every change, for backends that cache uploads.
  std::uint64_t revision() const { return revision_; }

  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vector2 offset = Vector2::zero();
    Vector2 scale = Vector2::one();
  };
  using ColorMap = std::map<std::string, Color, std::less<>>;
  using FloatMap = std::map<std::string, float, std::less<>>;
  using VectorMap = std::map<std::string, Vector4, std::less<>>;
  using TextureMap = std::map<std::string, TextureSlot, std::less<>>;
  const ColorMap& colors() const { return colors_; }
  const FloatMap& floats() const { return floats_; }
  const VectorMap& vectors() const { return vectors_; }
  const TextureMap& textures() const { return textures_; }

 private:
  void AddShaderDefaults();
  TextureSlot& Slot(std::string_view name);
  const TextureSlot* FindSlot(std::string_view name) const;

  Shader* shader_ = nullptr;
  int renderQueue_ = -1;
  ColorMap colors_;
  FloatMap floats_;
  VectorMap vectors_;
  TextureMap textures_;
  std::set<std::string, std::less<>> keywords_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
