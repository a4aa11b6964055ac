/*
 * Checks that the quality level changes the resolution of the world but not that of the canvases,
 * and that bad levels are rejected. A red cube stands for the world and a small white box for the
 * UI; the same scene is captured at each level and both the reported world size and single pixels
 * are compared. The level is global engine state, which the reset around each test puts back.
 */
#include "GlTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Image.h"

namespace {

using engine::Color;
using gltest::Describe;
using gltest::Near;
using gltest::Pixel;

// The blue part is 0.2 * 255 = 51, above the limit of 40 used for the centre pixel, so background
// there cannot pass for the cube.
constexpr Color kBackground{0.f, 0.f, 0.2f, 1.f};

// Below the highest quality the world is drawn at a lower resolution and stretched over the
// screen; canvases stay sharp at every level.
class GlQuality : public gltest::OffscreenTest {};

TEST_F(GlQuality, LowerLevelsDrawTheWorldAtAFractionOfTheScreenAndCanvasesAtFullResolution) {
  gltest::MakeCamera(kBackground, {0.f, 0.f, -5.f});
  auto* cube = engine::GameObject::Create("Cube")->AddComponent<engine::ShapeRenderer>();
  cube->set_shape(engine::PrimitiveType::Cube);
  cube->set_color(Color::red());
  auto* canvas = gltest::MakeCanvas("Canvas");
  // The box covers pixels 0 to 6 in both directions. At half resolution its edge would fall at 3.5
  // pixels, so it could not stay exact if it were scaled with the world.
  auto* box = gltest::Element("Box", canvas->transform(), engine::Rect(0, 0, 7, 7))->gameObject().AddComponent<engine::Image>();
  box->set_color(Color::white());

  struct Case {
    int level;
    int worldWidth, worldHeight;
  };
  // Level 1 scales by 0.75, giving 180 * 0.75 = 135 and 320 * 0.75 = 240; level 0 halves both to
  // 90 and 160.
  for (const Case& c : {Case{2, kWidth, kHeight}, Case{1, 135, 240}, Case{0, 90, 160}}) {
    SCOPED_TRACE(c.level);
    engine::QualitySettings::SetQualityLevel(c.level);
    const auto shot = Capture();
    EXPECT_EQ(backend().stats().worldWidth, c.worldWidth);
    EXPECT_EQ(backend().stats().worldHeight, c.worldHeight);
    // The world still covers the whole screen, in place.
    const auto centre = Pixel(*shot, kWidth / 2.f, kHeight / 2.f);
    EXPECT_GT(centre.r, 100) << Describe(centre);
    EXPECT_LT(centre.b, 40) << Describe(centre);
    EXPECT_TRUE(Near(Pixel(*shot, kWidth - 2.f, kHeight - 2.f), kBackground));
    EXPECT_TRUE(Near(Pixel(*shot, kWidth - 2.f, 2.f), kBackground));
    // The canvas box keeps its exact edge.
    EXPECT_TRUE(Near(Pixel(*shot, 6.f, 6.f), Color::white(), 0)) << Describe(Pixel(*shot, 6.f, 6.f));
    // Zero tolerance on both sides of the edge catches even slight blending from a stretched
    // image.
    EXPECT_TRUE(Near(Pixel(*shot, 7.f, 3.f), kBackground, 0)) << Describe(Pixel(*shot, 7.f, 3.f));
  }
  EXPECT_EQ(backend().stats().glErrors, 0);
}

TEST_F(GlQuality, AnUnknownLevelIsRefusedAndAResetReturnsToTheHighest) {
  // Starting from the middle level tells a refusal from clamping: clamping 3 or -1 would end at 2
  // or 0, not at 1.
  engine::QualitySettings::SetQualityLevel(1);
  engine::LogCapture log;
  engine::QualitySettings::SetQualityLevel(3);
  engine::QualitySettings::SetQualityLevel(-1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_TRUE(log.Contains("no quality level 3", engine::LogLevel::Error));
  EXPECT_FLOAT_EQ(engine::QualitySettings::worldRenderScale(), 0.75f);
  engine::Engine::Reset();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::kHighest);
  EXPECT_FLOAT_EQ(engine::QualitySettings::worldRenderScale(), 1.f);
}

}  // namespace
