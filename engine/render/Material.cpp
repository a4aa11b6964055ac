/*
 * Stores a material's values by property name, in separate maps for colours, floats, vectors and
 * texture slots, over a shader that supplies defaults. Setters write to a map and raise revision_,
 * which lets a reader notice a change by comparing numbers. Getters never add an entry: an unknown
 * name yields a fallback. shader_ is never null once constructed, since set_shader swaps null for
 * the error shader, and other methods rely on that.
 */
#include "engine/render/Material.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {

template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
  // Looks up by view first, so a key string is built only for a new name.
  if (auto it = map.find(name); it != map.end()) {
    it->second = value;
  } else {
    map.emplace(std::string(name), value);
  }
}

template <class Map, class Value>
Value Get(const Map& map, std::string_view name, Value fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

Material::Material(Shader* shader, std::string name) : Object(std::move(name)) { set_shader(shader); }

// The copy has its own maps but shares the textures its slots point to. revision_ is not carried
// over, so revisions of two materials can't be compared with each other.
Material::Material(const Material& other)
    : Object(other.name()),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      keywords_(other.keywords_) {}

void Material::set_shader(Shader* shader) {
  if (!shader) {
    Debug::LogError("Material '" + name() + "': no shader; using the error shader");
    shader = Shader::ErrorShader();
  }
  shader_ = shader;
  AddShaderDefaults();
  ++revision_;
}

void Material::AddShaderDefaults() {
  const ShaderSettings& s = shader_->settings();
  // try_emplace leaves existing entries alone: a "_Color" already set to red stays red when the
  // new shader's default is white. Entries that came from the former shader stay too.
  for (const auto& [property, value] : s.colors) colors_.try_emplace(property, value);
  for (const auto& [property, value] : s.floats) floats_.try_emplace(property, value);
  for (const auto& property : s.textures) textures_.try_emplace(property);
}

int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }

void Material::set_renderQueue(int queue) {
  // Any negative value is stored as -1, meaning "follow the shader": after -5, renderQueue()
  // returns the shader's queue, even if the shader is changed later.
  renderQueue_ = queue < 0 ? -1 : queue;
  ++revision_;
}

bool Material::HasProperty(std::string_view name) const {
  return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) || textures_.contains(name);
}

void Material::SetColor(std::string_view name, Color value) {
  Put(colors_, name, value);
  ++revision_;
}

Color Material::GetColor(std::string_view name) const {
  return Get(colors_, name, name == "_Color" ? Color::white() : Color::black());
}

void Material::SetFloat(std::string_view name, float value) {
  Put(floats_, name, value);
  ++revision_;
}

float Material::GetFloat(std::string_view name) const { return Get(floats_, name, 0.f); }

void Material::SetVector(std::string_view name, Vector4 value) {
  Put(vectors_, name, value);
  ++revision_;
}

Vector4 Material::GetVector(std::string_view name) const { return Get(vectors_, name, Vector4::zero()); }

// For setters only: it creates a missing slot and raises revision_ before the caller writes.
// Setting just an offset therefore makes HasProperty true for that name, with no texture in the
// slot.
Material::TextureSlot& Material::Slot(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  ++revision_;
  return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Slot(name).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  // Null means either no slot or a slot without a texture; HasProperty tells them apart.
  return slot ? slot->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) { Slot(name).offset = offset; }

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot ? slot->offset : Vector2::zero();
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) { Slot(name).scale = scale; }

Vector2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot ? slot->scale : Vector2::one();
}

void Material::EnableKeyword(std::string_view keyword) {
  keywords_.emplace(keyword);
  ++revision_;
}

void Material::DisableKeyword(std::string_view keyword) {
  if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
  // Raised even when the keyword wasn't enabled, so a new revision doesn't prove that a value
  // differs.
  ++revision_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

void Material::CopyPropertiesFromMaterial(const Material& other) {
  renderQueue_ = other.renderQueue_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
  keywords_ = other.keywords_;
  // Must follow the copies: the assignments replaced whole maps, so properties this shader
  // declares and the other material lacks have to be filled in again. The shader and name stay
  // this material's own.
  AddShaderDefaults();
  ++revision_;
}

}  // namespace engine
