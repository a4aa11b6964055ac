/*
 * Draws small scenes offscreen and samples pixels to check winding, lighting, textures,
 * sub-meshes, blending, bending, the line-like renderers and camera targets. The fixture supplies
 * a camera, a quad whose winding can be chosen, and a helper that puts a mesh and material on a
 * new object. Tests build on these, capture a frame and compare colours at the centre, at pixel
 * offsets from it, or where the camera projects a world point. Capturing again draws a new frame,
 * so changes made to a shared mesh or material in between show up in the next image.
 */
#include <cmath>

#include "GlTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldBend.h"
#include "engine/ui/RawImage.h"

namespace {

using engine::Color;
using engine::Vector3;
using gltest::Describe;
using gltest::Near;
using gltest::Pixel;

// Dark blue rather than black, so that a cleared camera area can be told from pixels no camera has
// drawn.
constexpr Color kBackground{0.f, 0.f, 0.2f, 1.f};

// A camera at z = -5 looking along +z at quads in the z = 0 plane.
class GlBackendDrawing : public gltest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    camera = gltest::MakeCamera(kBackground, {0.f, 0.f, -5.f});
  }

  // A quad of half size `half` at the origin; clockwise as the camera sees it, or the other way.
  static std::shared_ptr<engine::Mesh> Quad(float half, bool clockwise = true) {
    auto mesh = engine::Mesh::Create("Quad");
    // Bottom left, top left, top right, bottom right. Both triangles share the diagonal from
    // vertex 0 to vertex 2, and the UVs and vertex colours follow this same order.
    mesh->set_vertices({{-half, -half, 0.f}, {-half, half, 0.f}, {half, half, 0.f}, {half, -half, 0.f}});
    mesh->set_uv({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
    // Swapping the last two indices of each triangle reverses its winding and leaves its shape
    // unchanged.
    const std::vector<int> cw = {0, 1, 2, 0, 2, 3}, ccw = {0, 2, 1, 0, 3, 2};
    mesh->set_triangles(clockwise ? cw : ccw);
    return mesh;
  }

  // Puts the mesh and material on a new object and returns its renderer, through which a test can
  // swap the material or destroy the object. The material may be null when the caller assigns a
  // list afterwards.
  static engine::MeshRenderer* Show(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                                    Vector3 position = Vector3::zero(), Vector3 scale = Vector3::one()) {
    auto* go = engine::GameObject::Create(mesh->name());
    go->transform().set_position(position);
    go->transform().set_localScale(scale);
    // The mesh is moved from here, so its name has to be read before this, as it is when the
    // object is created.
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(std::move(mesh));
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->set_sharedMaterial(std::move(material));
    return renderer;
  }

  engine::Color32 Centre(const engine::Texture2D& shot) const { return Pixel(shot, kWidth / 2.f, kHeight / 2.f); }

  engine::Camera* camera = nullptr;
};

TEST_F(GlBackendDrawing, FrontsWindClockwiseAndMirroredObjectsStayVisible) {
  struct Case {
    const char* name;
    bool clockwise;
    Vector3 scale;
    bool visible;
  };
  // A negative x scale reverses the winding on screen. The renderer has to account for that, or
  // the third case would vanish and the fourth would appear.
  const Case cases[] = {
      {"clockwise", true, {1.f, 1.f, 1.f}, true},
      {"counter-clockwise (its back)", false, {1.f, 1.f, 1.f}, false},
      {"clockwise, mirrored in x", true, {-1.f, 1.f, 1.f}, true},
      {"counter-clockwise, mirrored in x", false, {-1.f, 1.f, 1.f}, false},
  };
  const Color red = Color::red();
  for (const Case& c : cases) {
    auto* renderer = Show(Quad(1.f, c.clockwise), gltest::MakeMaterial("Unlit/Color", red), Vector3::zero(), c.scale);
    const auto shot = Capture();
    EXPECT_EQ(Near(Centre(*shot), c.visible ? red : kBackground), true) << c.name << ": " << Describe(Centre(*shot));
    // All cases use the same spot, so a quad left alive would still cover the centre when the next
    // case expects the background.
    engine::DestroyImmediate(&renderer->gameObject());
  }
}

TEST_F(GlBackendDrawing, LitShadersShadeByTheLightAndUnlitOnesKeepTheirColour) {
  const Color grey{0.8f, 0.8f, 0.8f, 1.f};
  auto* renderer = Show(Quad(1.f), gltest::MakeMaterial("Unlit/Color", grey));
  EXPECT_TRUE(Near(Centre(*Capture()), grey));

  // The quad faces the camera (normal -z); the light falls along LightDirection.
  renderer->set_sharedMaterial(gltest::MakeMaterial("Standard", grey));
  renderer->GetComponent<engine::MeshFilter>()->sharedMesh()->RecalculateNormals();
  // The light direction points the way the light travels, so it is negated to compare it with a
  // normal that points towards the camera.
  const float facing = Vector3::Dot({0.f, 0.f, -1.f}, -engine::GlRenderBackend::LightDirection());
  // A face turned away from the light keeps 0.45 of its colour and one facing it squarely gets all
  // of it: 0.8 grey ranges from 0.36 to 0.8.
  const Color lit = grey * (0.45f + 0.55f * std::max(facing, 0.f));
  EXPECT_TRUE(Near(Centre(*Capture()), {lit.r, lit.g, lit.b, 1.f}, 4)) << Describe(Centre(*Capture()));

  // Without normals the face's own normal is used: the same shade.
  renderer->GetComponent<engine::MeshFilter>()->sharedMesh()->set_normals({});
  EXPECT_TRUE(Near(Centre(*Capture()), {lit.r, lit.g, lit.b, 1.f}, 4)) << Describe(Centre(*Capture()));
}

TEST_F(GlBackendDrawing, StandInSphereIsLitFromAbove) {
  auto* sphere = engine::GameObject::Create("Sphere")->AddComponent<engine::ShapeRenderer>();
  sphere->set_shape(engine::PrimitiveType::Sphere);
  sphere->set_radius(2.f);
  const auto shot = Capture();
  const engine::Color32 top = Pixel(*shot, kWidth / 2.f, kHeight / 2.f + 40.f);
  const engine::Color32 bottom = Pixel(*shot, kWidth / 2.f, kHeight / 2.f - 40.f);
  EXPECT_GT(top.r, bottom.r + 40) << "top " << Describe(top) << " bottom " << Describe(bottom);
  // The background has no red, so an undrawn lower half would pass the brightness comparison
  // above; this rules that out.
  EXPECT_FALSE(Near(bottom, kBackground)) << "the lower half is drawn too";
}

TEST_F(GlBackendDrawing, MaterialTextureOffsetAndScaleAndVertexColoursApply) {
  auto texture = std::make_shared<engine::Texture2D>(2, 1);
  texture->SetPixel(0, 0, Color::red());
  texture->SetPixel(1, 0, Color::green());
  // Point filtering keeps a hard edge between the two texels, so the samples are pure red or pure
  // green.
  texture->set_filterMode(engine::FilterMode::Point);
  texture->Apply();
  auto material = gltest::MakeMaterial("Unlit/Texture", Color::white());
  material->set_mainTexture(texture);
  auto mesh = Quad(1.f);
  Show(mesh, material);
  const float left = kWidth / 2.f - 20.f, right = kWidth / 2.f + 20.f, y = kHeight / 2.f;
  auto shot = Capture();
  EXPECT_TRUE(Near(Pixel(*shot, left, y), Color::red())) << Describe(Pixel(*shot, left, y));
  EXPECT_TRUE(Near(Pixel(*shot, right, y), Color::green())) << Describe(Pixel(*shot, right, y));

  // The offset is added to u: a point at u = 0.3 now reads 0.8, in the green texel.
  material->set_mainTextureOffset({0.5f, 0.f});
  shot = Capture();
  EXPECT_TRUE(Near(Pixel(*shot, left, y), Color::green())) << "shifted by half: " << Describe(Pixel(*shot, left, y));

  material->set_mainTextureOffset({0.f, 0.f});
  // The scale multiplies u, so the quad now spans only 0 to 0.5 and even u = 0.8 reads 0.4, in the
  // red texel.
  material->set_mainTextureScale({0.5f, 1.f});
  // Vertices 2 and 3 form the right edge, so the tint falls from full on the left to half on the
  // right. Half of 255 is about 128, hence the range allowed for red below.
  mesh->set_colors({{1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}});
  shot = Capture();
  const engine::Color32 r = Pixel(*shot, right + 30.f, y);
  EXPECT_TRUE(r.r > 100 && r.r < 170 && r.g < 20) << "the left half only, darkened: " << Describe(r);
}

TEST_F(GlBackendDrawing, SubMeshesDrawWithTheirOwnMaterials) {
  auto mesh = Quad(1.f);
  // The count comes first so that index 1 exists when its triangles are set. Materials are matched
  // to sub-meshes by position in the list.
  mesh->set_subMeshCount(2);
  mesh->SetTriangles(std::vector<int>{0, 1, 2}, 0);
  mesh->SetTriangles(std::vector<int>{0, 2, 3}, 1);
  auto* renderer = Show(mesh, nullptr);
  renderer->set_sharedMaterials(
      {gltest::MakeMaterial("Unlit/Color", Color::red()), gltest::MakeMaterial("Unlit/Color", Color::green())});
  const auto shot = Capture();
  const float cx = kWidth / 2.f, cy = kHeight / 2.f;
  EXPECT_TRUE(Near(Pixel(*shot, cx - 20.f, cy + 10.f), Color::red()));    // above the diagonal
  EXPECT_TRUE(Near(Pixel(*shot, cx + 20.f, cy - 10.f), Color::green()));  // below it
}

TEST_F(GlBackendDrawing, TransparentMaterialsBlendOverWhatIsBehindAndImmediateDrawsShowForOneFrame) {
  // This quad stands one unit behind the transparent one, so blending at alpha 0.5 gives half of
  // each colour.
  Show(Quad(1.f), gltest::MakeMaterial("Unlit/Color", Color::red()), {0.f, 0.f, 1.f});
  engine::Graphics::DrawMesh(Quad(1.f), Vector3::zero(), engine::Quaternion::identity(),
                             gltest::MakeMaterial("Unlit/Transparent", {0.f, 0.f, 1.f, 0.5f}), 0);
  EXPECT_TRUE(Near(Centre(*Capture()), {0.5f, 0.f, 0.5f, 1.f}, 3)) << "half blue over red";
  EXPECT_TRUE(Near(Centre(*Capture()), Color::red())) << "the immediate draw was for one frame";
  // The same material on an object's renderer needs no resubmitting each frame, unlike the
  // immediate draw.
  Show(Quad(1.f), gltest::MakeMaterial("Unlit/Transparent", {0.f, 0.f, 1.f, 0.5f}));
  const engine::Color32 c = Centre(*Capture());
  EXPECT_NEAR(c.r, 128, 3);
  EXPECT_NEAR(c.b, 128, 3);
}

TEST_F(GlBackendDrawing, BendingShadersDrawWhereWorldBendSaysAndOthersDoNot) {
  engine::WorldBend::set_curvature(400.f);  // k = 0.04
  engine::WorldBend::set_pivot({0.f, 0.f, -5.f});
  camera->set_farClipPlane(100.f);
  // The quads lie 10 units from the pivot along z, so the bend lowers the green one by 0.04 * 100
  // = 4 units, to (0, -4, 5). The red one in the same place stays where it is.
  const Vector3 at{0.f, 0.f, 5.f};
  Show(Quad(0.3f), gltest::MakeMaterial("WorldBend/Unlit", Color::green()), at);
  Show(Quad(0.3f), gltest::MakeMaterial("Unlit/Color", Color::red()), at);
  const auto shot = Capture();
  const Vector3 bent = camera->WorldToScreenPoint(engine::WorldBend::BentPosition(at));
  const Vector3 straight = camera->WorldToScreenPoint(at);
  // Both samples would mean little if the bent and straight positions nearly coincided on screen.
  ASSERT_GT(straight.y - bent.y, 30.f) << "the bend moves it well down";
  EXPECT_TRUE(Near(Pixel(*shot, bent.x, bent.y), Color::green())) << Describe(Pixel(*shot, bent.x, bent.y));
  EXPECT_TRUE(Near(Pixel(*shot, straight.x, straight.y), Color::red()));
}

TEST_F(GlBackendDrawing, ParticlesLinesTrailsAndSpritesAreDrawn) {
  auto* particles = engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
  particles->main().startSpeed = 0.f;
  particles->main().startSize = 0.5f;
  particles->main().startColor = engine::MinMaxGradient(Color::yellow());
  particles->main().playOnAwake = false;
  particles->emission().enabled = false;
  particles->shape().enabled = false;
  particles->transform().set_position({0.f, 2.f, 0.f});
  // Emission is off, so this is the only particle. With no speed and no spawn shape it stays at
  // the object's position, where the spark is sampled.
  particles->Emit(1);

  auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
  line->set_positionCount(2);
  line->SetPosition(0, {-3.f, -1.f, 0.f});
  line->SetPosition(1, {3.f, -1.f, 0.f});
  line->set_startWidth(0.3f);
  line->set_endWidth(0.3f);
  line->set_startColor(Color::green());
  line->set_endColor(Color::green());

  auto texture = std::make_shared<engine::Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, Color::white());
  texture->Apply();
  auto* sprite = engine::GameObject::Create("Marker")->AddComponent<engine::SpriteRenderer>();
  // Eight pixels at 8 pixels per unit make a sprite one unit wide, and the centred pivot puts its
  // middle at the object's position.
  sprite->set_sprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8.f));
  sprite->set_color(Color::red());
  sprite->transform().set_position({0.f, -2.5f, 0.f});

  auto* trail = engine::GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
  trail->set_startWidth(0.3f);
  trail->set_endWidth(0.3f);
  trail->set_startColor(Color::cyan());
  trail->set_endColor(Color::cyan());
  trail->set_minVertexDistance(0.01f);
  trail->transform().set_position({-2.f, 1.f, 0.f});
  // This frame records the trail's first point before the object jumps. The next step records the
  // second, and the ribbon between them crosses x = 0, where it is sampled.
  Step();
  trail->transform().set_position({2.f, 1.f, 0.f});
  Step();

  const auto shot = Capture();
  // Samples are projected from world positions, so they keep to the drawn objects if the camera or
  // the image size changes.
  auto screen = [&](Vector3 world) { return camera->WorldToScreenPoint(world); };
  const Vector3 spark = screen({0.f, 2.f, 0.f}), onLine = screen({1.f, -1.f, 0.f}), marker = screen({0.f, -2.5f, 0.f}),
                onTrail = screen({0.f, 1.f, 0.f});
  const engine::Color32 s = Pixel(*shot, spark.x, spark.y);
  EXPECT_TRUE(s.r > 150 && s.g > 150 && s.b < 100) << "the particle: " << Describe(s);
  EXPECT_TRUE(Near(Pixel(*shot, onLine.x, onLine.y), Color::green())) << Describe(Pixel(*shot, onLine.x, onLine.y));
  EXPECT_TRUE(Near(Pixel(*shot, marker.x, marker.y), Color::red())) << Describe(Pixel(*shot, marker.x, marker.y));
  EXPECT_TRUE(Near(Pixel(*shot, onTrail.x, onTrail.y), Color::cyan())) << Describe(Pixel(*shot, onTrail.x, onTrail.y));
}

TEST_F(GlBackendDrawing, CamerasDrawIntoTheirRectsAndRenderTextures) {
  camera->set_rect(engine::Rect(0.f, 0.f, 0.5f, 1.f));  // the left half
  auto target = std::make_shared<engine::RenderTexture>(32, 32, 24);
  auto* offscreen = gltest::MakeCamera(Color::green(), {0.f, 0.f, -5.f});
  // Without a target this camera would draw to the screen. No mesh is needed, as its green clear
  // colour is enough to recognise the texture.
  offscreen->set_targetTexture(target);
  auto* canvas = gltest::MakeCanvas("Canvas");
  // Lies in the right half, which the first camera leaves alone, and low enough that the black
  // sample at mid height misses it.
  auto* raw = gltest::Element("Raw", canvas->transform(), engine::Rect(kWidth * 0.75f - 10.f, 10.f, 20.f, 20.f))
                  ->gameObject()
                  .AddComponent<engine::RawImage>();
  raw->set_texture(target);
  const auto shot = Capture();
  EXPECT_TRUE(Near(Pixel(*shot, kWidth * 0.25f, kHeight / 2.f), kBackground));
  EXPECT_TRUE(Near(Pixel(*shot, kWidth * 0.75f, kHeight / 2.f), Color::black())) << "right half: nobody's";
  EXPECT_TRUE(Near(Pixel(*shot, kWidth * 0.75f, 20.f), Color::green())) << "the raw image shows the render texture";
}

}  // namespace
