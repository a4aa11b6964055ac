#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace gltest {

// One offscreen context and backend serve every test of the program: building the programs on
// the software renderer takes a while. Each test starts with a clean engine, a small portrait
// screen and the backend attached; frames run on a manual clock.
class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::Graphics::SetBackend(&backend());
  }
  void TearDown() override { engine::Engine::Reset(); }

  static engine::GlRenderBackend& backend() {
    struct Shared {
      std::unique_ptr<engine::OffscreenContext> context;
      std::unique_ptr<engine::GlRenderBackend> backend;
    };
    static Shared* shared = [] {
      auto* s = new Shared;  // lives to the end of the program
      std::string error;
      s->context = engine::OffscreenContext::Create(kWidth, kHeight, error);
      if (!s->context) {
        ADD_FAILURE() << error;
        std::abort();
      }
      s->backend = engine::GlRenderBackend::Create(*s->context, error);
      if (!s->backend) {
        ADD_FAILURE() << error;
        std::abort();
      }
      return s;
    }();
    return *shared->backend;
  }

  void Step(int frames = 1) { engine::Engine::Run(clock_, frames); }

  // Runs one frame and returns its screen.
  std::shared_ptr<engine::Texture2D> Capture() {
    backend().RequestCapture();
    Step();
    return backend().lastCapture();
  }

 private:
  engine::ManualClock clock_{1.f / 60.f};
};

inline engine::Color32 Pixel(const engine::Texture2D& image, float x, float y) {
  return image.GetPixel32(static_cast<int>(x), static_cast<int>(y));
}

inline bool Near(engine::Color32 a, engine::Color expected, int tolerance = 3) {
  const engine::Color32 b(expected);
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels of the area whose colour is not `background` (beyond the tolerance).
inline int CountNot(const engine::Texture2D& image, engine::Rect area, engine::Color background, int tolerance = 8) {
  int count = 0;
  for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y)
    for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x)
      if (!Near(image.GetPixel32(x, y), background, tolerance)) ++count;
  return count;
}

inline std::string Describe(engine::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A material of a built-in shader with a colour.
inline std::shared_ptr<engine::Material> MakeMaterial(const char* shader, engine::Color color) {
  auto material = std::make_shared<engine::Material>(engine::Shader::Find(shader), shader);
  material->set_color(color);
  return material;
}

// A camera at the origin looking along +z, clearing to `background`.
inline engine::Camera* MakeCamera(engine::Color background, engine::Vector3 position = engine::Vector3::zero()) {
  auto* go = engine::GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform().set_position(position);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  camera->set_backgroundColor(background);
  return camera;
}

// A root canvas at scale 1 over the screen.
inline engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
  auto* rt = engine::RectTransform::Create(name);
  auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(sortingOrder);
  canvas->UpdateRootRect();
  return canvas;
}

// A UI element covering `screen` (its parent placed at the screen's origin).
inline engine::RectTransform* Element(const std::string& name, engine::Transform& parent, engine::Rect screen) {
  auto* rt = engine::RectTransform::Create(name, &parent);
  rt->set_anchorMin({0.f, 0.f});
  rt->set_anchorMax({0.f, 0.f});
  rt->set_pivot({0.f, 0.f});
  rt->set_sizeDelta(screen.size());
  rt->set_anchoredPosition(screen.position());
  return rt;
}

}  // namespace gltest
