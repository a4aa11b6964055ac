/*
 * Keeps one program-wide table of shaders by name, filled with the built-in ones on first use.
 * Lookups and registrations alike reach it through Shaders(), so the built-ins are present before
 * the first request is answered. The table owns the shaders and callers get raw pointers, which
 * stay valid because no entry is erased and registering a name again only swaps its settings.
 */
#include "engine/render/Shader.h"

#include <map>
#include <memory>

#include "engine/core/Debug.h"

namespace engine {

namespace {

const Color kTint{0.5f, 0.5f, 0.5f, 0.5f};

ShaderSettings Opaque(bool lit, bool bends) {
  ShaderSettings s;
  s.lit = lit;
  s.bendsWorld = bends;
  s.colors = {{"_Color", Color::white()}};
  s.textures = {"_MainTex"};
  if (lit) {
    s.textures.push_back("_BumpMap");
    s.floats = {{"_Glossiness", 0.5f}, {"_Metallic", 0.f}};
  }
  return s;
}

ShaderSettings Transparent(BlendMode blend, bool bends, bool tinted) {
  ShaderSettings s;
  s.blendMode = blend;
  s.renderQueue = RenderQueue::Transparent;
  s.bendsWorld = bends;
  // Tinted shaders carry _TintColor in place of _Color, so a material property set under the other
  // name is not one of their defaults.
  s.colors = {{tinted ? "_TintColor" : "_Color", tinted ? kTint : Color::white()}};
  s.textures = {"_MainTex"};
  return s;
}

using Registry = std::map<std::string, std::unique_ptr<Shader>, std::less<>>;

void RegisterBuiltIns(Registry& registry) {
  auto add = [&](const char* name, ShaderSettings settings) {
    registry.emplace(name, std::make_unique<Shader>(Shader::Key{}, name, std::move(settings)));
  };
  add("Standard", Opaque(true, false));
  add("Unlit/Color", Opaque(false, false));
  add("Unlit/Texture", Opaque(false, false));
  add("Unlit/Transparent", Transparent(BlendMode::AlphaBlend, false, false));
  add("Sprites/Default", Transparent(BlendMode::AlphaBlend, false, false));
  add("UI/Default", Transparent(BlendMode::AlphaBlend, false, false));
  add("Particles/Additive", Transparent(BlendMode::Additive, false, true));
  add("Particles/Alpha Blended", Transparent(BlendMode::AlphaBlend, false, true));
  add("WorldBend/Lit", Opaque(true, true));
  add("WorldBend/Unlit", Opaque(false, true));
  add("WorldBend/Unlit Transparent", Transparent(BlendMode::AlphaBlend, true, false));
  add("WorldBend/Particles Additive", Transparent(BlendMode::Additive, true, true));
  add("WorldBend/Particles Alpha Blended", Transparent(BlendMode::AlphaBlend, true, true));
  ShaderSettings error = Opaque(false, false);
  error.colors = {{"_Color", Color::magenta()}};
  add("Hidden/InternalError", std::move(error));
}

Registry& Shaders() {
  // Allocated once and not deleted, so shader pointers can still be used while other statics are
  // destroyed at exit.
  static Registry* registry = [] {
    auto* r = new Registry;
    RegisterBuiltIns(*r);
    return r;
  }();
  return *registry;
}

}  // namespace

Shader* Shader::Find(std::string_view name) {
  auto& shaders = Shaders();
  auto it = shaders.find(name);
  if (it == shaders.end()) {
    Debug::LogError("Shader::Find: no shader named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return it->second.get();
}

Shader* Shader::Register(std::string name, ShaderSettings settings) {
  auto& shaders = Shaders();
  // Overwriting the settings inside the existing object lets pointers handed out earlier see the
  // new ones.
  if (auto it = shaders.find(name); it != shaders.end()) {
    it->second->settings_ = std::move(settings);
    return it->second.get();
  }
  // The shader takes a copy of the name because the map key still needs it; the move into the key
  // comes last.
  auto shader = std::make_unique<Shader>(Key{}, name, std::move(settings));
  Shader* raw = shader.get();
  shaders.emplace(std::move(name), std::move(shader));
  return raw;
}

Shader* Shader::ErrorShader() {
  // Looked up once. The cached pointer stays right even if this name is registered again, since
  // that keeps the object.
  static Shader* error = Shaders().find(std::string_view("Hidden/InternalError"))->second.get();
  return error;
}

std::vector<std::string> Shader::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, shader] : Shaders()) names.push_back(name);
  return names;
}

}  // namespace engine
