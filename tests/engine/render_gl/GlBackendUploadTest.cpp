/*
 * Checks when the GL backend sends meshes and textures to the GPU, when it lets them go, and how
 * the screen size and saved screenshots behave. Scenes are built from one triangle in front of a
 * camera, frames are run, and the backend's running counters are compared with values noted
 * earlier in the same test. The backend is shared by the whole program, so upload and cache counts
 * are meaningful only as differences from such a baseline.
 */
#include <filesystem>

#include "GlTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Screenshot.h"

namespace {

using engine::Color;

class GlBackendUploads : public gltest::OffscreenTest {
 protected:
  void SetUp() override {
    // The base set-up resets the engine, so it has to run before the camera is made.
    OffscreenTest::SetUp();
    gltest::MakeCamera(Color::black(), {0.f, 0.f, -5.f});
  }

  static std::shared_ptr<engine::Mesh> Triangle() {
    auto mesh = engine::Mesh::Create("Triangle");
    mesh->set_vertices({{-1.f, -1.f, 0.f}, {0.f, 1.f, 0.f}, {1.f, -1.f, 0.f}});
    mesh->set_triangles(std::vector<int>{0, 1, 2});
    return mesh;
  }

  static engine::GameObject* Show(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    auto* go = engine::GameObject::Create("Shown");
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::move(material));
    return go;
  }
};

TEST_F(GlBackendUploads, MeshesUploadOnceAgainWhenChangedAndAreFreedWhenGone) {
  auto mesh = Triangle();
  auto* go = Show(mesh, gltest::MakeMaterial("Unlit/Color", Color::white()));
  Step();
  // Dropping leftovers first makes the cache size noted below stable; otherwise the release at the
  // end could free older meshes too and the size would fall by more than one.
  backend().ReleaseUnusedUploads();  // what earlier tests left
  const int first = backend().stats().meshUploads;
  const std::size_t held = backend().meshCache().size();
  Step(5);
  EXPECT_EQ(backend().stats().meshUploads, first) << "drawn again, not uploaded again";

  // Only the apex moves, from y 1 to y 2. The vertex count stays at three, so a change has to be
  // noticed even when the size is the same.
  mesh->set_vertices({{-1.f, -1.f, 0.f}, {0.f, 2.f, 0.f}, {1.f, -1.f, 0.f}});
  Step();
  EXPECT_EQ(backend().stats().meshUploads, first + 1);

  engine::DestroyImmediate(go);
  // The mesh filter and this local pointer both own the mesh, so both must let go before its
  // upload counts as unused.
  mesh.reset();
  Step();
  backend().ReleaseUnusedUploads();
  EXPECT_EQ(backend().meshCache().size(), held - 1);
}

TEST_F(GlBackendUploads, TexturesUploadAgainOnlyAfterApply) {
  // With a single texel every UV gives the same colour, so the centre pixel shows the texture's
  // content whatever the mapping.
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  texture->SetPixel(0, 0, Color::red());
  texture->Apply();
  auto material = gltest::MakeMaterial("Unlit/Texture", Color::white());
  material->set_mainTexture(texture);
  auto mesh = Triangle();
  mesh->set_uv({{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}});
  Show(mesh, material);
  auto shot = Capture();
  // Noted after the first capture, so the texture's first upload is already part of the baseline.
  const int uploads = backend().stats().textureUploads;
  EXPECT_TRUE(gltest::Near(gltest::Pixel(*shot, kWidth / 2.f, kHeight / 2.f), Color::red()));

  // The write changes the pixels held by the texture object; the backend goes on drawing the
  // earlier upload until Apply.
  texture->SetPixel(0, 0, Color::green());
  shot = Capture();
  EXPECT_EQ(backend().stats().textureUploads, uploads) << "written but not applied";
  texture->Apply();
  shot = Capture();
  EXPECT_EQ(backend().stats().textureUploads, uploads + 1);
  EXPECT_TRUE(gltest::Near(gltest::Pixel(*shot, kWidth / 2.f, kHeight / 2.f), Color::green()));
}

TEST_F(GlBackendUploads, TheScreenFollowsTheResolutionAndScreenshotsReportBadPaths) {
  engine::Screen::SetResolution(64, 48);
  auto shot = Capture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 64);
  EXPECT_EQ(shot->height(), 48);
  EXPECT_EQ(backend().stats().glErrors, 0);
  {
    // The inner scope ends this capture before the screenshot checks start their own.
    engine::LogCapture log;
    engine::Screen::SetResolution(20000, 8);  // beyond what the software renderer draws
    Step(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "said once, the frames are skipped";
    engine::Screen::SetResolution(64, 48);
    // A frame of the right width after the refused size shows that the backend recovers without
    // being created again.
    EXPECT_EQ(Capture()->width(), 64);
  }

  const std::string folder = ::testing::TempDir() + "/gl_screenshots";
  // Files from an earlier run would let the existence checks below pass without anything being
  // written.
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(engine::Screenshot::SavePng(*shot, folder + "/nested/shot.png")) << "folders are made";
  EXPECT_TRUE(std::filesystem::exists(folder + "/nested/shot.png"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/nested/shot.png.tmp"));

  engine::LogCapture log;
  std::filesystem::create_directories(folder + "/taken.png");  // a folder where the file should go
  EXPECT_FALSE(engine::Screenshot::SavePng(*shot, folder + "/taken.png"));
  EXPECT_TRUE(log.Contains("cannot be written", engine::LogLevel::Error));
  // A texture of zero by zero has no pixels to encode, so the save fails with its own message.
  EXPECT_FALSE(engine::Screenshot::SavePng(engine::Texture2D(0, 0), folder + "/empty.png"));
  EXPECT_TRUE(log.Contains("no image", engine::LogLevel::Error));
}

}  // namespace
