// The OpenGL backend's cost per frame on Mesa's software renderer (OSMesa), at the window's
// 540 x 960: 2,000 meshes (four stand-in shapes, eight materials, or every mesh its own, or
// only cubes like a stage's blocks) and
// 200 UI elements (images, filled bars and labels), alone and together. Each iteration is a
// whole engine frame, building the frame's draw list included; BM_BuildOnly is that part alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kMeshes = 2000;
constexpr int kUiElements = 200;

// The backend is created from *context, so the context has to outlive it; members are destroyed in
// reverse order, which would release the backend first.
struct Offscreen {
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::GlRenderBackend> backend;
};

// Builds the context and backend on the first call and returns the same pair afterwards, so the
// benchmarks that draw share one GL setup. The object is never deleted, so neither destructor runs
// at process exit.
Offscreen& Shared() {
  static Offscreen* shared = [] {
    auto* s = new Offscreen;
    std::string error;
    s->context = engine::OffscreenContext::Create(kWidth, kHeight, error);
    if (s->context) s->backend = engine::GlRenderBackend::Create(*s->context, error);
    // Catches both failures: without a context the backend stays null too, and error holds the
    // message. The process ends with status 1, as RunFrames dereferences the backend unchecked.
    if (!s->backend) {
      std::fprintf(stderr, "bench_render: %s\n", error.c_str());
      std::exit(1);
    }
    return s;
  }();
  return *shared;
}

// Unique uses the same four shapes as Shared but gives every object its own copy of the mesh; None
// leaves a world with just the camera.
enum class Meshes { None, Shared, Unique, Cubes };

void BuildWorld(Meshes meshes) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->transform().set_position({0.f, 45.f, -25.f});
  cameraObject->transform().set_eulerAngles({45.f, 0.f, 0.f});
  cameraObject->AddComponent<engine::Camera>()->set_clearFlags(engine::CameraClearFlags::SolidColor);
  if (meshes == Meshes::None) return;
  std::shared_ptr<engine::Material> materials[8];
  for (int i = 0; i < 8; ++i) {
    // Odd indices get the lit shader and even ones the unlit, four materials each; the colours run
    // from red 0.2, blue 1.0 at index 0 to red 0.9, blue 0.3 at index 7.
    materials[i] = std::make_shared<engine::Material>(engine::Shader::Find(i % 2 ? "Standard" : "Unlit/Color"));
    materials[i]->set_color({0.2f + 0.1f * i, 0.5f, 1.f - 0.1f * i, 1.f});
  }
  const engine::PrimitiveType shapes[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                          engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder};
  for (int i = 0; i < kMeshes; ++i) {
    auto* go = engine::GameObject::Create("Mesh");
    // A grid 25 wide and 80 deep, one unit apart: i = 0 lands at x -12, z 0 and i = 1999 at x 12,
    // z 79. At scale 0.6, neighbouring cubes stay apart.
    go->transform().set_position({static_cast<float>(i % 25) - 12.f, 0.f, static_cast<float>(i / 25)});
    go->transform().set_localScale({0.6f, 0.6f, 0.6f});
    const engine::PrimitiveType shape = meshes == Meshes::Cubes ? engine::PrimitiveType::Cube : shapes[i % 4];
    auto mesh = std::const_pointer_cast<engine::Mesh>(engine::PrimitiveMesh::Get(shape));
    // The pointer cast copies nothing, so outside the Unique case the filter gets the very mesh
    // that Get returned, and editing it here would change it for its other holders.
    go->AddComponent<engine::MeshFilter>()->set_sharedMesh(meshes == Meshes::Unique ? mesh->Clone() : mesh);
    // Dividing by 4 first moves to the next material after each run of four shapes, giving all 32
    // shape and material pairs. With i % 8 each material would meet a single shape, 8 pairs in
    // all. For example, i = 37 is a sphere with material 1.
    go->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(materials[(i / 4) % 8]);
  }
}

// With both anchors and the pivot at the parent's lower left corner, sizeDelta is the element's
// real size and x, y the offset of its own lower left corner.
engine::RectTransform* Element(engine::Transform& parent, float x, float y, float w, float h) {
  auto* rt = engine::RectTransform::Create("Element", &parent);
  rt->set_anchorMin({0.f, 0.f});
  rt->set_anchorMax({0.f, 0.f});
  rt->set_pivot({0.f, 0.f});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
  return rt;
}

// 200 elements: per row of 10, six images (three of one sprite), two filled bars, two labels.
void BuildUi() {
  auto* root = engine::RectTransform::Create("Canvas");
  root->gameObject().AddComponent<engine::Canvas>()->UpdateRootRect();
  auto texture = std::make_shared<engine::Texture2D>(16, 16);
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 16, 16));
  for (int i = 0; i < kUiElements; ++i) {
    const int row = i / 10, column = i % 10;
    // Steps of 53 and 47 leave 3 units between elements of 50 x 44. The last one, row 19 and
    // column 9, starts at 482, 898 and ends at 532, 942, inside the 540 x 960 screen.
    auto* rt = Element(*root, 5.f + 53.f * column, 5.f + 47.f * row, 50.f, 44.f);
    if (column < 6) {
      auto* image = rt->gameObject().AddComponent<engine::Image>();
      image->set_color({0.1f * column, 0.4f, 0.6f, 0.9f});
      if (column % 2) image->set_sprite(sprite);
    } else if (column < 8) {
      auto* bar = rt->gameObject().AddComponent<engine::Image>();
      bar->set_type(engine::Image::Type::Filled);
      bar->set_fillMethod(engine::Image::FillMethod::Horizontal);
      // Runs from 0.3 in row 0 to 0.87 in row 19, so every bar is partly filled.
      bar->set_fillAmount(0.3f + 0.03f * row);
    } else {
      auto* label = rt->gameObject().AddComponent<engine::Text>();
      // The number equals i, so no two labels have the same text; the bold tags give each label
      // two styles.
      label->set_text("Lv <b>" + std::to_string(row * 10 + column) + "</b>");
      label->set_fontSize(18);
    }
  }
}

// The library may call a benchmark several times with different iteration counts, so each call
// starts from a reset engine and rebuilds its world. Only the loop over state is timed; building
// and the first three steps are not.
void RunFrames(benchmark::State& state, Meshes meshes, bool ui) {
  engine::Engine::Reset();
  engine::Screen::SetResolution(kWidth, kHeight);
  engine::GlRenderBackend& backend = *Shared().backend;
  engine::Graphics::SetBackend(&backend);
  BuildWorld(meshes);
  if (ui) BuildUi();
  for (int i = 0; i < 3; ++i) engine::Engine::Step(1.f / 60.f);  // uploads and glyphs happen here
  for (auto _ : state) engine::Engine::Step(1.f / 60.f);
  // The stats are read once after the loop and before the reset, not summed over the iterations.
  state.counters["draw_calls"] = backend.stats().drawCalls;
  state.counters["mesh_batches"] = backend.stats().meshBatches;
  state.counters["ui_batches"] = backend.stats().canvasBatches;
  // A rate counter is divided by the measured time, so 120 iterations in 2 seconds show as 60.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine::Engine::Reset();
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, Meshes::None, false); }
void BM_Meshes2000(benchmark::State& state) { RunFrames(state, Meshes::Shared, false); }
void BM_Meshes2000Unique(benchmark::State& state) { RunFrames(state, Meshes::Unique, false); }
void BM_Cubes2000(benchmark::State& state) { RunFrames(state, Meshes::Cubes, false); }
void BM_Ui200(benchmark::State& state) { RunFrames(state, Meshes::None, true); }
void BM_Meshes2000AndUi200(benchmark::State& state) { RunFrames(state, Meshes::Shared, true); }

// Sets no backend and never calls Shared, so this case creates no GL context itself.
void BM_BuildOnly(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Screen::SetResolution(kWidth, kHeight);
  BuildWorld(Meshes::Shared);
  BuildUi();
  engine::Engine::Step(1.f / 60.f);
  // No step runs between iterations, so the same unchanged scene is built each time; DoNotOptimize
  // keeps the unused result from being optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(engine::Graphics::BuildFrame());
  engine::Engine::Reset();
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meshes2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meshes2000Unique)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cubes2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ui200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meshes2000AndUi200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
