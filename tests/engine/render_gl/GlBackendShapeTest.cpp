/*
 * Checks primitive shapes at three levels: the triangles and bounds of their meshes, the draw a
 * shape renderer submits, and the pixels the shapes cover. The first two need no GL, since they
 * read mesh data or a recording backend. The last draws each shape offscreen and compares its
 * width and height in pixels, which catches a wrong axis or proportion without depending on an
 * exact projected size.
 */
#include <cmath>

#include "GlTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShapeRenderer.h"

namespace {

using engine::PrimitiveType;
using engine::Vector3;

constexpr engine::Color kBackground{0.f, 0.f, 0.f, 1.f};

// Every triangle of a primitive faces outwards (clockwise seen from outside, along the vertex
// normals), and the mesh has its documented size.
TEST(GlBackendPrimitiveMesh, TrianglesFaceOutwardsAndSizesAreAsDocumented) {
  engine::Engine::Reset();
  struct Case {
    const char* name;
    std::shared_ptr<const engine::Mesh> mesh;
    Vector3 size;
  };
  const Case cases[] = {
      {"cube", engine::PrimitiveMesh::Get(PrimitiveType::Cube), {1.f, 1.f, 1.f}},
      {"sphere", engine::PrimitiveMesh::Get(PrimitiveType::Sphere), {1.f, 1.f, 1.f}},
      {"cylinder", engine::PrimitiveMesh::Get(PrimitiveType::Cylinder), {1.f, 1.f, 1.f}},
      {"capsule", engine::PrimitiveMesh::Get(PrimitiveType::Capsule), {1.f, 2.f, 1.f}},
      {"short capsule", engine::PrimitiveMesh::Capsule(0.25f), {1.f, 1.25f, 1.f}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.mesh) << c.name;
    const auto& v = c.mesh->vertices();
    const auto& n = c.mesh->normals();
    const std::vector<int> t = c.mesh->triangles();
    ASSERT_FALSE(t.empty()) << c.name;
    ASSERT_EQ(n.size(), v.size()) << c.name;
    int inward = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // For a clockwise triangle this cross product points at the viewer: edges (0, 1, 0) and (1,
      // 1, 0), seen from -z, give (0, 0, -1).
      const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      const Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.f;
      // The centre test works because these shapes are convex and centred on the origin, so
      // outwards means away from it. Using <= also counts triangles with no area as faults.
      if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.f || Vector3::Dot(face, centre) <= 0.f) ++inward;
    }
    EXPECT_EQ(inward, 0) << c.name;
    const Vector3 size = c.mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
    EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
  }
  // Compares pointers: nearly equal lengths must return the same mesh object.
  EXPECT_EQ(engine::PrimitiveMesh::Capsule(1.f), engine::PrimitiveMesh::Capsule(1.01f)) << "shared when close";
}

TEST(GlBackendShapeRenderer, RecordsAStandInMeshDrawWithTheDefaultOrItsOwnMaterial) {
  engine::Engine::Reset();
  engine::NullRenderBackend recorder;
  engine::Graphics::SetBackend(&recorder);
  auto* go = engine::GameObject::Create("Walker");
  go->transform().set_position({1.f, 0.f, 0.f});
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->set_shape(PrimitiveType::Capsule);
  shape->set_radius(0.5f);
  shape->set_height(3.f);
  // Directions 0, 1 and 2 stand for x, y and z. Height 3 therefore shows up in the z size below,
  // and the diameter of 1 in the x size.
  shape->set_direction(2);
  shape->set_color({1.f, 0.5f, 0.5f, 1.f});
  engine::Engine::Step(1.f / 60.f);
  ASSERT_EQ(recorder.lastFrame().meshes.size(), 1u);
  const engine::MeshDraw& draw = recorder.lastFrame().meshes[0];
  EXPECT_EQ(draw.shaderName, "Standard");
  EXPECT_EQ(draw.color, (engine::Color{1.f, 0.5f, 0.5f, 1.f}));
  EXPECT_EQ(draw.objectName, "Walker");
  EXPECT_NEAR(draw.worldBounds.size().z, 3.f, 1e-3f) << "the capsule lies along z";
  EXPECT_NEAR(draw.worldBounds.size().x, 1.f, 1e-3f);
  EXPECT_NEAR(draw.worldBounds.center.x, 1.f, 1e-4f);

  shape->set_sharedMaterial(gltest::MakeMaterial("Unlit/Color", {0.f, 0.f, 1.f, 1.f}));
  engine::Engine::Step(1.f / 60.f);
  EXPECT_EQ(recorder.lastFrame().meshes[0].shaderName, "Unlit/Color");
  // The material's colour is multiplied by the shape's: (0, 0, 1) times (1, 0.5, 0.5) gives (0, 0,
  // 0.5).
  EXPECT_EQ(recorder.lastFrame().meshes[0].color, (engine::Color{0.f, 0.f, 0.5f, 1.f}));

  engine::LogCapture log;
  // An axis past 2 and a NaN radius are each refused with one error, and the earlier values stay.
  shape->set_direction(3);
  shape->set_radius(std::nanf(""));
  EXPECT_EQ(shape->direction(), 2);
  EXPECT_EQ(shape->radius(), 0.5f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  engine::Engine::Reset();
}

class GlBackendShapes : public gltest::OffscreenTest {};

// The covered run of pixels through the screen's centre, across and up.
struct Extent {
  int across = 0;
  int up = 0;
};
// Counts pixels that differ from the background along the middle row and the middle column. For a
// convex shape over the centre these are its unbroken width and height.
Extent Covered(const engine::Texture2D& shot) {
  Extent e;
  for (int x = 0; x < shot.width(); ++x)
    if (!gltest::Near(shot.GetPixel32(x, shot.height() / 2), kBackground)) ++e.across;
  for (int y = 0; y < shot.height(); ++y)
    if (!gltest::Near(shot.GetPixel32(shot.width() / 2, y), kBackground)) ++e.up;
  return e;
}

TEST_F(GlBackendShapes, EachShapeCoversTheCentreWithItsProportions) {
  gltest::MakeCamera(kBackground, {0.f, 0.f, -8.f});
  struct Case {
    const char* name;
    PrimitiveType type;
    Vector3 size;  // boxes
    float radius, height;
    int direction;
    float acrossOverUp;  // expected ratio of the covered runs
  };
  // The ratios follow from the sizes: radius 0.5 and height 3 give 1 / 3 upright and 3 lying along
  // x. The cylinder along z shows its round end, hence 1.
  const Case cases[] = {
      {"box", PrimitiveType::Cube, {3.f, 1.f, 1.f}, 0.f, 0.f, 1, 3.f},
      {"sphere", PrimitiveType::Sphere, {}, 1.f, 0.f, 1, 1.f},
      {"upright capsule", PrimitiveType::Capsule, {}, 0.5f, 3.f, 1, 1.f / 3.f},
      {"capsule along x", PrimitiveType::Capsule, {}, 0.5f, 3.f, 0, 3.f},
      {"cylinder along z, seen end on", PrimitiveType::Cylinder, {}, 1.f, 1.f, 2, 1.f},
      {"upright cylinder", PrimitiveType::Cylinder, {}, 0.5f, 2.f, 1, 0.5f},
  };
  for (const Case& c : cases) {
    auto* shape = engine::GameObject::Create(c.name)->AddComponent<engine::ShapeRenderer>();
    shape->set_shape(c.type);
    shape->set_size(c.size);
    shape->set_radius(c.radius);
    shape->set_height(c.height);
    shape->set_direction(c.direction);
    shape->set_sharedMaterial(gltest::MakeMaterial("Unlit/Color", engine::Color::white()));
    const Extent e = Covered(*Capture());
    // Stops before the division below if nothing was drawn, and rejects runs too short to give a
    // useful ratio.
    ASSERT_GT(e.up, 10) << c.name;
    // Perspective makes the nearer parts a little larger: a coarse ratio.
    EXPECT_NEAR(static_cast<float>(e.across) / static_cast<float>(e.up), c.acrossOverUp, 0.15f * c.acrossOverUp)
        << c.name << ": " << e.across << " across, " << e.up << " up";
    // The next shape is drawn at the same place, so this one must be gone before the next capture.
    engine::DestroyImmediate(&shape->gameObject());
  }
}

}  // namespace
