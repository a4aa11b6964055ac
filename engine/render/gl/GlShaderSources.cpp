#include "engine/render/gl/GlShaderSources.h"

namespace engine {

namespace {

constexpr const char* kVersion = "#version 330 core\n";

// The same displacement as WorldBend::Bend (types: 1 down along z, 2 down along x, 3 sideways
// along z, 4 spherical); uBendK is the curvature times its scale.
constexpr const char* kBend = R"(
uniform int uBendType;
uniform float uBendK;
uniform vec3 uBendPivot;
vec3 Bend(vec3 p) {
  vec3 d = p - uBendPivot;
  if (uBendType == 1) p.y -= uBendK * d.z * d.z;
  else if (uBendType == 2) p.y -= uBendK * d.x * d.x;
  else if (uBendType == 3) p.x += uBendK * d.z * d.z;
  else if (uBendType == 4) p.y -= uBendK * (d.x * d.x + d.z * d.z);
  return p;
}
)";

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec4 uTexTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec3 world = Bend((model * vec4(aPosition, 1.0)).xyz);
  vWorld = world;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv * uTexTransform.xy + uTexTransform.zw;
  vColor = aColor * iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Meshes without normals are lit with their faces' own normals. The world is left-handed, so
// the face normal towards the viewer is the negated cross product of the screen derivatives.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, vUv) * vColor;
  if (uLit != 0) {
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    if (dot(n, n) < 1e-8) n = -cross(dFdx(vWorld), dFdy(vWorld));
    n = normalize(n);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    color.rgb *= 0.45 + 0.55 * diffuse;
  }
  fragColor = color;
}
)";

constexpr const char* kVertexVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(Bend(aPosition), 1.0);
}
)";

constexpr const char* kVertexFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// uPixelScale turns a world size at clip w = 1 into pixels (half the viewport's height times
// the projection's vertical scale).
constexpr const char* kPointVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uPixelScale;
out vec4 vColor;
void main() {
  vec4 clip = uViewProjection * vec4(Bend(aPosition), 1.0);
  gl_Position = clip;
  gl_PointSize = max(aSize * uPixelScale / max(clip.w, 1e-4), 1.0);
  vColor = aColor;
}
)";

// Without a texture a particle is a soft round dot.
constexpr const char* kPointFragment = R"(
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRound;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, gl_PointCoord) * vColor;
  if (uRound != 0) {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r2 = dot(d, d);
    if (r2 > 1.0) discard;
    color.a *= 1.0 - smoothstep(0.5, 1.0, r2);
  }
  fragColor = color;
}
)";

}  // namespace

std::string GlShaderSources::MeshVertex() { return std::string(kVersion) + kBend + kMeshVertex; }
std::string GlShaderSources::MeshFragment() { return std::string(kVersion) + kMeshFragment; }
std::string GlShaderSources::VertexVertex() { return std::string(kVersion) + kBend + kVertexVertex; }
std::string GlShaderSources::VertexFragment() { return std::string(kVersion) + kVertexFragment; }
std::string GlShaderSources::PointVertex() { return std::string(kVersion) + kBend + kPointVertex; }
std::string GlShaderSources::PointFragment() { return std::string(kVersion) + kPointFragment; }

}  // namespace engine
