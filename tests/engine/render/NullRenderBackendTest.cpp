/*
 * Checks what the engine hands to a render backend each frame, using a backend that records frame
 * draw lists instead of drawing. The fixture sets up a screen, one camera and the backend; a test
 * then places objects or queues immediate draws, calls Step and inspects lastFrame. A frame keeps
 * its draws in flat lists, and each camera holds indices into those lists for what it sees, in
 * drawing order. An object can therefore be recorded in the frame and still be missing from a
 * camera's list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

// Bits 0, 1 and 2 of the corner number choose the side in x, y and z: corner 5 (binary 101) is
// (0.5, -0.5, 0.5). Triangles cover just the faces at z = -0.5 and z = 0.5, but the vertices span
// the full unit cube, which is what the bounds checks need.
std::shared_ptr<Mesh> Cube() {
  auto mesh = Mesh::Create("Cube");
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  mesh->set_vertices(v);
  mesh->set_triangles(std::vector<int>{0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6});
  return mesh;
}

class NullRenderBackendTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    // The base reset must come first: it detaches the backend, so running it after the lines below
    // would undo the setup.
    RenderTest::SetUp();
    Screen::SetResolution(800, 600);
    GameObject* go = GameObject::Create("Main Camera");
    // The camera looks along +z from here, so objects near the origin are in view and anything
    // below z = -10 is behind it.
    go->transform().set_position({0, 0, -10});
    camera = go->AddComponent<Camera>();
    // Clears bit 5 and leaves the other layers on, which lets a test hide an object by moving it
    // to layer 5.
    camera->set_cullingMask(~(1 << 5));
    // The backend is a member of the fixture, so it must be detached before the fixture is
    // destroyed; the reset in TearDown does that.
    Graphics::SetBackend(&backend);
  }

  // Boxes share the cube and usually one material, so a test that changes a colour through the
  // shared material changes it for the other boxes too. A null material is accepted and leads to
  // the fallback shader.
  MeshRenderer* Box(const char* name, Vector3 at, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(at);
    go->AddComponent<MeshFilter>()->set_sharedMesh(cube);
    auto* r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(std::move(material));
    return r;
  }
  // Returns the first draw with that name, or null. The pointer leads into the frame's own list,
  // so it is good only as long as that frame is.
  const MeshDraw* Find(const FrameDrawList& frame, const std::string& name) const {
    auto it = std::find_if(frame.meshes.begin(), frame.meshes.end(),
                           [&](const MeshDraw& d) { return d.objectName == name; });
    return it == frame.meshes.end() ? nullptr : &*it;
  }
  // Follows the camera's indices into the frame's mesh list and keeps their order, so comparing
  // the result checks both visibility and draw order. Immediate draws have no object behind them
  // and get a fixed label.
  std::vector<std::string> SeenByCamera(const FrameDrawList& frame, std::size_t cam = 0) const {
    std::vector<std::string> names;
    for (std::size_t i : frame.cameras.at(cam).meshes)
      names.push_back(frame.meshes[i].immediate ? "(immediate)" : frame.meshes[i].objectName);
    return names;
  }

  NullRenderBackend backend;
  Camera* camera = nullptr;
  std::shared_ptr<Mesh> cube = Cube();
  std::shared_ptr<Material> red = [] {
    auto m = std::make_shared<Material>(Shader::Find("Standard"), "Red");
    m->set_color(Color::red());
    return m;
  }();
};

TEST_F(NullRenderBackendTest, RecordsRenderersWithWorldMatricesAndMaterialColours) {
  MeshRenderer* crate = Box("Crate", {1, 2, 3}, red);
  crate->transform().set_localScale({2, 2, 2});
  MeshRenderer* tinted = Box("Tinted", {-1, 0, 0}, red);
  // material() gives this renderer its own copy, so turning it blue leaves the crate, which uses
  // the same shared material, red.
  tinted->material()->set_color(Color::blue());
  Step();

  ASSERT_EQ(backend.drawCount(), 1);
  const FrameDrawList& frame = backend.lastFrame();
  EXPECT_EQ(frame.frameCount, 1);
  EXPECT_EQ(frame.screenWidth, 800);
  const MeshDraw* draw = Find(frame, "Crate");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->localToWorld, crate->transform().localToWorldMatrix());
  EXPECT_EQ(draw->color, Color::red());
  EXPECT_EQ(draw->shaderName, "Standard");
  EXPECT_EQ(draw->mesh, cube);
  // A scale of 2 makes the half size 1, so the lowest corner is (1, 2, 3) - (1, 1, 1) = (0, 1, 2).
  EXPECT_EQ(draw->worldBounds.min(), Vector3(0, 1, 2));
  EXPECT_EQ(Find(frame, "Tinted")->color, Color::blue());
  ASSERT_EQ(frame.cameras.size(), 1u);
  EXPECT_EQ(frame.cameras[0].name, "Main Camera");
  EXPECT_EQ(frame.cameras[0].worldToCamera, camera->worldToCameraMatrix());
}

// Three ways to go unseen are told apart: a disabled renderer is not recorded at all, while one
// behind the camera or on a masked layer stays out of the camera's list and reports isVisible as
// false. A missing material doesn't hide a box; it is drawn in magenta.
TEST_F(NullRenderBackendTest, EachCameraListsOnlyWhatItSees) {
  MeshRenderer* front = Box("Front", {0, 0, 0}, red);
  MeshRenderer* behind = Box("Behind", {0, 0, -20}, red);
  MeshRenderer* hidden = Box("HiddenLayer", {0, 0, 0}, red);
  hidden->gameObject().set_layer(5);
  MeshRenderer* off = Box("Disabled", {0, 0, 0}, red);
  off->set_enabled(false);
  Box("NoMaterial", {0, 1, 0}, nullptr);
  Step();

  const FrameDrawList& frame = backend.lastFrame();
  EXPECT_EQ(Find(frame, "Disabled"), nullptr);
  EXPECT_NE(Find(frame, "Behind"), nullptr);  // drawn by nobody, but recorded
  EXPECT_EQ(SeenByCamera(frame), (std::vector<std::string>{"Front", "NoMaterial"}));
  EXPECT_EQ(Find(frame, "NoMaterial")->shaderName, "Hidden/InternalError");
  EXPECT_EQ(Find(frame, "NoMaterial")->color, Color::magenta());
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(hidden->isVisible());
}

TEST_F(NullRenderBackendTest, ImmediateDrawsLastOneFrameAndCanTargetOneCamera) {
  GameObject* other = GameObject::Create("Other Camera");
  other->transform().set_position({0, 0, -10});
  auto* second = other->AddComponent<Camera>();
  // The greater depth puts this camera second in the frame, which is why index 1 below stands for
  // it.
  second->set_depth(1.f);
  Graphics::DrawMesh(cube, Matrix4x4::identity(), red, 0);
  // Naming a camera limits the draw to it; the draw above names none and goes to both.
  Graphics::DrawMesh(cube, Vector3{0, 0, 1}, Quaternion::identity(), red, 0, second);
  Step();
  const FrameDrawList& frame = backend.lastFrame();
  ASSERT_EQ(frame.meshes.size(), 2u);
  EXPECT_TRUE(frame.meshes[0].immediate);
  EXPECT_EQ(SeenByCamera(frame, 0), (std::vector<std::string>{"(immediate)"}));
  EXPECT_EQ(SeenByCamera(frame, 1), (std::vector<std::string>{"(immediate)", "(immediate)"}));
  Step();
  EXPECT_TRUE(backend.lastFrame().meshes.empty());

  LogCapture capture;
  Graphics::DrawMesh(nullptr, Matrix4x4::identity(), red, 0);
  Graphics::DrawMesh(cube, Matrix4x4::identity(), red, 0, nullptr, 3);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

// Seen from z = -10 the boxes are 10, 30 and 40 units away. The wall is the farthest but comes
// first because it is opaque; the two glass boxes follow from far to near. The expected order is
// the reverse of creation, so creation order alone would fail.
TEST_F(NullRenderBackendTest, TransparentDrawsComeAfterOpaqueOnesFarthestFirst) {
  auto glass = std::make_shared<Material>(Shader::Find("Unlit/Transparent"), "Glass");
  Box("NearGlass", {0, 0, 0}, glass);
  Box("FarGlass", {0, 0, 20}, glass);
  Box("Wall", {0, 0, 30}, red);
  Step();
  EXPECT_EQ(SeenByCamera(backend.lastFrame()), (std::vector<std::string>{"Wall", "FarGlass", "NearGlass"}));
}

TEST_F(NullRenderBackendTest, RecordsParticlesTrailsLinesAndTheWorldBend) {
  GameObject* sparks = GameObject::Create("Sparks");
  // Kept inactive until playOnAwake is off, because the system would otherwise start playing as
  // soon as it woke.
  sparks->SetActive(false);
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->main().playOnAwake = false;
  sparks->SetActive(true);
  ps->main().startSpeed = 0.f;
  ps->main().startColor = Color::yellow();
  ps->Emit(3);

  GameObject* bullet = GameObject::Create("Bullet");
  auto* trail = bullet->AddComponent<TrailRenderer>();
  trail->set_startWidth(0.5f);
  trail->set_endWidth(0.f);
  trail->AddPosition({0, 0, -2});
  trail->AddPosition({0, 0, -1});

  auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
  // With world space off, the positions are relative to the transform, so moving the object to x =
  // 5 shifts both recorded points by 5.
  line->set_useWorldSpace(false);
  line->transform().set_position({5, 0, 0});
  line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {0, 0, 4}});
  line->set_startColor(Color::green());

  WorldBend::set_curvature(20.f);
  Step();
  const FrameDrawList& frame = backend.lastFrame();
  ASSERT_EQ(frame.particles.size(), 1u);
  EXPECT_EQ(frame.particles[0].particles.size(), 3u);
  EXPECT_EQ(frame.particles[0].particles[0].color, Color::yellow());
  ASSERT_EQ(frame.trails.size(), 1u);
  EXPECT_EQ(frame.trails[0].points, (std::vector<Vector3>{{0, 0, -2}, {0, 0, -1}, {0, 0, 0}}));  // head last
  // The start width belongs to the head and the end width to the oldest point. The middle point
  // lies halfway along the trail, so 0.5 and 0 blend to 0.25.
  EXPECT_EQ(frame.trails[0].widths, (std::vector<float>{0.f, 0.25f, 0.5f}));
  ASSERT_EQ(frame.lines.size(), 1u);
  EXPECT_EQ(frame.lines[0].points, (std::vector<Vector3>{{5, 0, 0}, {5, 0, 4}}));
  EXPECT_EQ(frame.lines[0].colors[0], Color::green());
  EXPECT_EQ(frame.cameras[0].particles.size(), 1u);
  EXPECT_EQ(frame.cameras[0].trails.size(), 1u);
  EXPECT_EQ(frame.cameras[0].lines.size(), 1u);
  EXPECT_FLOAT_EQ(frame.bend.curvature, 20.f);
}

TEST_F(NullRenderBackendTest, RecordsSpritesOnTheirQuadsInSortingOrder) {
  auto atlas = std::make_shared<Texture2D>(256, 256);
  // At 100 pixels per unit the 200 x 100 region becomes 2 x 1 units, and the centred pivot spreads
  // it evenly around the object's position.
  auto icon = Sprite::Create(atlas, Rect(0, 0, 200, 100), {0.5f, 0.5f}, 100.f, {}, "Blueprint");
  auto place = [&](const char* name, Vector3 at, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->set_sprite(icon);
    r->set_sortingOrder(order);
    return r;
  };
  SpriteRenderer* drop = place("Drop", {1, 0, 0}, 2);
  drop->set_color(Color::cyan());
  place("Pickup", {0, 0, 5}, 1);
  // Recorded in the frame like the others, but left out of the camera's list although its sorting
  // order is the lowest.
  place("BehindCamera", {0, 0, -30}, 0);
  Step();
  const FrameDrawList& frame = backend.lastFrame();
  ASSERT_EQ(frame.sprites.size(), 3u);
  const SpriteDraw& first = frame.sprites[0];
  EXPECT_EQ(first.objectName, "Drop");
  EXPECT_EQ(first.sprite, icon);
  EXPECT_EQ(first.color, Color::cyan());
  EXPECT_EQ(first.worldBounds.min(), Vector3(0, -0.5f, 0));  // 2 x 1 units around its pivot
  EXPECT_EQ(first.worldBounds.max(), Vector3(2, 0.5f, 0));
  std::vector<std::string> seen;
  for (std::size_t i : frame.cameras[0].sprites) seen.push_back(frame.sprites[i].objectName);
  // The frame's own list starts with Drop, which was created first; the camera's list puts Pickup
  // before it because 1 sorts below 2.
  EXPECT_EQ(seen, (std::vector<std::string>{"Pickup", "Drop"}));
  EXPECT_TRUE(drop->isVisible());
}

// Sources are called while a frame is built and append their canvases. The one with order 10 is
// registered before the one with order -1, so the result shows sorting by order and not by
// registration. The returned ids are needed to remove the sources again.
TEST_F(NullRenderBackendTest, CanvasSourcesJoinTheFrameSortedByOrder) {
  const int top = Graphics::AddCanvasSource([](std::vector<CanvasDraw>& canvases) {
    canvases.push_back(CanvasDraw{"Popups", 10, {}});
  });
  const int hud = Graphics::AddCanvasSource([](std::vector<CanvasDraw>& canvases) {
    CanvasDraw c{"Hud", -1, {}};
    UIGeometry quad;
    quad.vertices = {{{0, 0}, {0, 0}}, {{0, 10}, {0, 1}}, {{10, 10}, {1, 1}}, {{10, 0}, {1, 0}}};
    quad.indices = {0, 1, 2, 2, 3, 0};
    c.items.push_back(CanvasDrawItem{"Hud/Bar", quad, std::nullopt});
    UIText label;
    label.rect = Rect(0, 0, 50, 20);
    label.runs = {UITextRun{"12", Color::white(), 20.f, true, false}};
    c.items.push_back(CanvasDrawItem{"Hud/Label", label, Rect(0, 0, 5, 5)});
    canvases.push_back(std::move(c));
  });
  // An exception from one source must be logged and must not cost the frame the canvases of the
  // others.
  const int broken = Graphics::AddCanvasSource([](std::vector<CanvasDraw>&) { throw std::runtime_error("bad font"); });
  LogCapture capture;
  Step();
  const FrameDrawList& frame = backend.lastFrame();
  ASSERT_EQ(frame.canvases.size(), 2u);
  EXPECT_EQ(frame.canvases[0].name, "Hud");
  EXPECT_EQ(frame.canvases[1].name, "Popups");
  // The item's content is a variant, and std::get throws if it holds geometry here instead of
  // text.
  EXPECT_EQ(std::get<UIText>(frame.canvases[0].items[1].content).runs[0].text, "12");
  EXPECT_TRUE(capture.Contains("bad font", LogLevel::Error));
  for (int id : {top, hud, broken}) Graphics::RemoveCanvasSource(id);
  Step();
  EXPECT_TRUE(backend.lastFrame().canvases.empty());
}

TEST_F(NullRenderBackendTest, NothingIsDrawnWithoutABackendAndResetDetachesIt) {
  Box("Crate", {0, 0, 0}, red);
  Graphics::SetBackend(nullptr);
  Graphics::DrawMesh(cube, Matrix4x4::identity(), red, 0);
  EXPECT_EQ(Graphics::BuildFrame().meshes.size(), 1u) << "the crate alone: a draw made without a backend is dropped";
  Step();
  EXPECT_EQ(backend.drawCount(), 0);
  EXPECT_EQ(Graphics::BuildFrame().meshes.size(), 1u);  // the immediate draw went with its frame

  // Attached again first, so that the null afterwards is the work of the reset.
  Graphics::SetBackend(&backend);
  Engine::Reset();
  EXPECT_EQ(Graphics::backend(), nullptr);
}

// Six frames go into a history that holds four, so frames 1 and 2 fall out and the oldest kept is
// 3. The draw count still includes the dropped frames.
TEST_F(NullRenderBackendTest, KeepsTheNewestFramesUpToItsCapacity) {
  Step(6);
  EXPECT_EQ(backend.frames().size(), 4u);
  EXPECT_EQ(backend.frames().front().frameCount, 3);
  EXPECT_EQ(backend.lastFrame().frameCount, 6);
  EXPECT_EQ(backend.drawCount(), 6);
}

}  // namespace
