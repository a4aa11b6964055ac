/*
 * Draws the shared test scene offscreen and checks its pixels, then saves the capture as a PNG and
 * loads it again. Comparing the width and the centre pixel shows that the image survives the round
 * trip.
 */
#include <fstream>
#include <iterator>
#include <vector>

#include "GlTestScene.h"
#include "engine/render/gl/Screenshot.h"

namespace {

using gltest::OffscreenTest;
using gltest::TestScene;

class GlBackendScene : public OffscreenTest {};

TEST_F(GlBackendScene, DrawsMeshesImageBarAndLabelOffscreen) {
  const TestScene scene = TestScene::Build(kWidth, kHeight);
  Step(2);
  const auto shot = Capture();
  ASSERT_TRUE(shot);
  scene.Check(*shot);

  const std::string path = ::testing::TempDir() + "/gl_backend_scene.png";
  ASSERT_TRUE(engine::Screenshot::SavePng(*shot, path));
  RecordProperty("screenshot", path);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The 1 x 1 size is a placeholder that loading replaces.
  engine::Texture2D reread(1, 1);
  ASSERT_TRUE(reread.LoadImage(bytes));
  EXPECT_EQ(reread.width(), kWidth);
  EXPECT_EQ(reread.GetPixel32(kWidth / 2, kHeight / 2), shot->GetPixel32(kWidth / 2, kHeight / 2));
}

}  // namespace
