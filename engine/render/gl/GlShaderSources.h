#pragma once

#include <string>

namespace engine {

// GLSL 330 core sources of the backend's programs.
//   Mesh:    instanced meshes; per-instance world matrix, normal matrix and colour; a texture
//            with scale and offset; optional lighting from one directional light.
//   Vertex:  world or screen triangles with colour and uv (sprites, trails, lines, the UI and
//            text; the glyph atlas is a red-only texture read as alpha).
//   Point:   particles as round points sized in world units.
// Every world-space program bends its vertices like WorldBend::Bend when uBendType is not 0.
struct GlShaderSources {
  static std::string MeshVertex();
  static std::string MeshFragment();
  static std::string VertexVertex();
  static std::string VertexFragment();
  static std::string PointVertex();
  static std::string PointFragment();
};

}  // namespace engine
