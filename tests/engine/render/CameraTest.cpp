/*
 * Checks how a Camera maps between world, viewport and screen space, which camera counts as main,
 * what it can see and which settings it refuses. SetUp fixes the screen at 1000 x 500, and the
 * expected pixel values follow from that size. The known points pin down absolute results; the
 * parameterized round trips then check, for several kinds of view, that points, rays and matrices
 * agree with one another. MakeCamera supplies a fresh camera, which a test changes before asking
 * it anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

class CameraTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The resolution is static and outlives a camera, so it is set again before each test.
    Screen::SetResolution(1000, 500);
  }
  Camera* MakeCamera(Vector3 position = {}, Vector3 euler = {}, const char* name = "Camera") {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPositionAndRotation(position, Quaternion::Euler(euler));
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
  Camera* cam = MakeCamera();
  cam->set_fieldOfView(90.f);  // half height = depth, half width = 2 x depth on a 2:1 screen
  EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 10}), Vector3(500, 250, 10));
  // At depth 10 the view reaches 20 units to the right. 10 units is half of that, which gives 500
  // + 250 = 750.
  EXPECT_EQ(cam->WorldToScreenPoint({10, 0, 10}), Vector3(750, 250, 10));
  EXPECT_EQ(cam->WorldToScreenPoint({0, -10, 10}), Vector3(500, 0, 10));
  // -20 is the left edge, hence 0, and 5 out of a half height of 10 gives 0.75. The z value is the
  // depth in world units, not a fraction.
  EXPECT_EQ(cam->WorldToViewportPoint({-20, 5, 10}), Vector3(0, 0.75f, 10));

  cam->set_orthographic(true);
  cam->set_orthographicSize(5.f);  // 10 units high, 20 wide
  // Depth no longer affects x and y: 5 up is the top edge, and 5 out of a half width of 10 gives
  // 750.
  EXPECT_EQ(cam->WorldToScreenPoint({5, 5, 30}), Vector3(750, 500, 30));
}

struct ViewCase {
  const char* name;
  std::function<void(Camera&)> setup;
};

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<ViewCase> {};

// Points project to the screen and back, and the ray through their screen point meets them.
TEST_P(CameraRoundTripTest, ScreenPointsAndRaysLeadBackToTheWorldPoint) {
  // Moved and turned on two axes, so that an error in translation or rotation can't cancel out.
  Camera* cam = MakeCamera({3, 12, -8}, {35, -20, 0});
  GetParam().setup(*cam);
  const Vector3 forward = cam->transform().forward();
  // The longest offset is about 5.4 units, so the points stay more than 9 units in front of the
  // camera, where they can be projected.
  for (Vector3 offset : {Vector3{0, 0, 0}, Vector3{2, -1, 0.5f}, Vector3{-4, 2, 3}, Vector3{1, 1, -2}}) {
    const Vector3 world = cam->transform().position() + forward * 15.f + offset;
    const Vector3 screen = cam->WorldToScreenPoint(world);
    // Screen z is the distance along the view direction, not the straight distance to the point.
    EXPECT_NEAR(screen.z, Vector3::Dot(world - cam->transform().position(), forward), 1e-3f);
    const Vector3 back = cam->ScreenToWorldPoint(screen);
    EXPECT_NEAR((back - world).magnitude(), 0.f, 1e-3f);

    const Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 toPoint = world - ray.origin;
    const float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.f);
    EXPECT_NEAR((ray.GetPoint(along) - world).magnitude(), 0.f, 1e-3f);
    // Rays start on the near plane, not at the camera's position; this holds for perspective and
    // orthographic views alike.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform().position(), forward), cam->nearClipPlane(), 1e-4f);
  }
}

// The matrices a backend draws with put points where WorldToViewportPoint says.
TEST_P(CameraRoundTripTest, MatricesAgreeWithThePointFunctions) {
  Camera* cam = MakeCamera({3, 12, -8}, {35, -20, 0});
  GetParam().setup(*cam);
  const Vector3 world = cam->transform().position() + cam->transform().forward() * 20.f + Vector3{3, -2, 1};
  // Matrices apply from right to left: first world to camera, then projection. MultiplyPoint also
  // divides by w, without which the perspective cases wouldn't match.
  const Vector3 ndc = (cam->projectionMatrix() * cam->worldToCameraMatrix()).MultiplyPoint(world);
  const Vector3 viewport = cam->WorldToViewportPoint(world);
  // Maps the range -1 to 1 onto 0 to 1, so that 0.5 becomes 0.75.
  EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
  EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
  // Depth between the near and far planes lies within -1 to 1 as well, not 0 to 1.
  EXPECT_GT(ndc.z, -1.f);
  EXPECT_LT(ndc.z, 1.f);
}

// The first case keeps the defaults; the others change the projection, the pixel area or both.
// FixedAspect sets a ratio that differs from the 2:1 of its pixel area, so code that worked out
// the aspect from the pixels would fail there.
INSTANTIATE_TEST_SUITE_P(
    Views, CameraRoundTripTest,
    ::testing::Values(ViewCase{"Perspective", [](Camera&) {}},
                      ViewCase{"NarrowField", [](Camera& c) { c.set_fieldOfView(25.f); }},
                      ViewCase{"Orthographic",
                               [](Camera& c) {
                                 c.set_orthographic(true);
                                 c.set_orthographicSize(7.f);
                               }},
                      ViewCase{"HalfViewport", [](Camera& c) { c.set_rect({0.5f, 0.f, 0.5f, 1.f}); }},
                      ViewCase{"TargetTexture",
                               [](Camera& c) { c.set_targetTexture(std::make_shared<RenderTexture>(300, 200, 24)); }},
                      ViewCase{"FixedAspect", [](Camera& c) { c.set_aspect(0.5625f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, PixelRectFollowsTheScreenOrTheTargetTexture) {
  Camera* cam = MakeCamera();
  cam->set_rect({0.f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(cam->pixelRect(), Rect(0, 250, 500, 250));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
  // The rect is kept as fractions and applied to the new target: half of 200 x 400, starting
  // halfway up. The screen size no longer matters.
  cam->set_targetTexture(std::make_shared<RenderTexture>(200, 400, 24));
  EXPECT_EQ(cam->pixelRect(), Rect(0, 200, 100, 200));
  EXPECT_EQ(cam->pixelWidth(), 100);
  // The viewport's own origin is the rect's corner.
  EXPECT_EQ(cam->ViewportToScreenPoint({0.5f, 0.5f, 1.f}), Vector3(50, 300, 1));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* side = MakeCamera({}, {}, "Side");
  Camera* a = MakeCamera({}, {}, "A");
  Camera* b = MakeCamera({}, {}, "B");
  a->gameObject().set_tag("MainCamera");
  b->gameObject().set_tag("MainCamera");
  // Side was created first but has no tag, and of the two tagged cameras the one created earlier
  // wins.
  EXPECT_EQ(Camera::main(), a);
  a->set_enabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  side->set_depth(5.f);
  a->set_enabled(true);
  // Sorted by depth, lowest first, so a comes before side although it was created later. The
  // inactive b is left out.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, side}));
}

TEST_F(CameraTest, CanSeeOnlyBoxesInsideTheViewVolume) {
  Camera* cam = MakeCamera();
  cam->set_farClipPlane(100.f);
  const Vector3 one = Vector3::one();
  EXPECT_TRUE(cam->CanSee(Bounds({0, 0, 10}, one)));
  EXPECT_FALSE(cam->CanSee(Bounds({0, 0, -10}, one)));   // behind
  EXPECT_FALSE(cam->CanSee(Bounds({0, 0, 150}, one)));   // past the far plane
  // With the default field of 60 degrees on a 2:1 screen the view reaches about 11.5 units
  // sideways at depth 10, far short of 40.
  EXPECT_FALSE(cam->CanSee(Bounds({40, 0, 10}, one)));   // off to the side
  EXPECT_TRUE(cam->CanSee(Bounds({0, 0, 0}, {4, 4, 4})));  // around the camera, reaching the near plane
  // Layer 31 is the top bit of a 32-bit mask, so the default mask has to include the sign bit too.
  EXPECT_TRUE(cam->SeesLayer(31));
  cam->set_cullingMask(1 << 5);
  EXPECT_TRUE(cam->SeesLayer(5));
  EXPECT_FALSE(cam->SeesLayer(0));
}

TEST_F(CameraTest, BadSettingsAreRefused) {
  Camera* cam = MakeCamera();
  LogCapture capture;
  cam->set_fieldOfView(0.f);
  cam->set_nearClipPlane(-1.f);
  cam->set_orthographicSize(0.f);
  // NaN makes ordered comparisons false, so a test for "not above zero" written as aspect <= 0
  // would let it through.
  cam->set_aspect(std::nanf(""));
  Screen::SetResolution(0, 100);
  // One error for each of the five calls. The old values stay in force, as the lines below show
  // for three of them.
  EXPECT_EQ(capture.Count(LogLevel::Error), 5);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.f);
  EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_EQ(Screen::width(), 1000);
}

}  // namespace
