/*
 * Tests the path of a chunk from Generate, through a mesh build on a worker thread, to the draw
 * calls recorded by a null render backend. Generate starts a build, and the finished mesh reaches
 * the chunk only when a later frame runs on the main thread. The tests therefore join the workers,
 * step the engine to hand the mesh over, and step again to see what is drawn. Chunk state (ready,
 * building, mesh) and the backend's last frame are what the tests check, also after a build has
 * been replaced or cancelled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystems.h"
#include "engine/render/Shader.h"
#include "game/stage/meshes/ProceduralMesh.h"

using engine::Vector3Int;
using Gridwell::Chunk;

namespace {

constexpr float kDt = 1.f / 60.f;

class ProceduralMeshTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::RenderSystems::EnsureInstalled();
    engine::Graphics::SetBackend(&backend);
  }
  // Runs before the fixture's members are destroyed, so the engine is reset while the backend it
  // was given by raw pointer still exists.
  void TearDown() override { engine::Engine::Reset(); }

  ProceduralMesh* MakeItem(MeshType type) {
    auto* object = engine::GameObject::Create("mesh item");
    auto* item = object->AddComponent<ProceduralMesh>();
    item->meshType = type;
    item->material = std::make_shared<engine::Material>(engine::Shader::Find("Standard"), "walls");
    return item;
  }

  // Lets every worker end, then runs a frame: the routine hands the mesh over.
  static void FinishBuilds() {
    // The join must come first: a frame stepped while a worker is still running could pass without
    // a hand-over, and the result would depend on timing.
    engine::MainThreadQueue::JoinWorkers();
    engine::Engine::Step(kDt);
  }

  // Fills every second row along z at y = 0, so size.y must be at least 1. A 3 x 1 x 3 chunk gets
  // the rows z = 0 and z = 2, six solid cells whose rows do not touch.
  static std::shared_ptr<Chunk> Filled(Vector3Int size) {
    auto chunk = std::make_shared<Chunk>(Vector3Int{0, 0, 0}, size);
    for (int x = 0; x < size.x; ++x)
      for (int z = 0; z < size.z; z += 2) chunk->SetBlock({x, 0, z});
    return chunk;
  }

  engine::NullRenderBackend backend;
};

TEST_F(ProceduralMeshTest, EachMeshTypeBuildsWithItsBuilderOnAWorker) {
  // One lone cell exposes six cube faces of four vertices, 24 in all, while plane and perlin each
  // make a single top quad of 4.
  for (auto [type, vertices] : {std::pair{MeshType::cube, 24}, {MeshType::plane, 4}, {MeshType::perlin, 4}}) {
    ProceduralMesh* item = MakeItem(type);
    auto chunk = std::make_shared<Chunk>(Vector3Int{2, 0, 5}, Vector3Int{1, 1, 1});
    chunk->SetBlock({0, 0, 0});
    item->Generate(chunk);
    EXPECT_FALSE(chunk->ready);  // handed over on the main thread, in a later frame
    FinishBuilds();
    ASSERT_TRUE(chunk->ready);
    ASSERT_NE(chunk->mesh, nullptr);
    EXPECT_EQ(chunk->mesh->vertexCount(), vertices);
    EXPECT_FALSE(chunk->building());
  }
}

TEST_F(ProceduralMeshTest, DrawsTheReadyMeshEveryFrameWithTheIdentityMatrix) {
  ProceduralMesh* item = MakeItem(MeshType::cube);
  item->castShadows = true;
  auto chunk = Filled({3, 1, 3});
  item->Generate(chunk);
  engine::Engine::Step(kDt);
  EXPECT_TRUE(backend.lastFrame().meshes.empty());  // nothing drawn while not ready
  FinishBuilds();
  // Two frames show that the mesh is submitted anew each time and that draws do not pile up: each
  // frame holds exactly one.
  for (int frame = 0; frame < 2; ++frame) {
    engine::Engine::Step(kDt);
    ASSERT_EQ(backend.lastFrame().meshes.size(), 1u);
    const engine::MeshDraw& draw = backend.lastFrame().meshes[0];
    EXPECT_EQ(draw.mesh, chunk->mesh);
    EXPECT_EQ(draw.material, item->material);
    // The builders already put the chunk's position into the vertices, so any other matrix would
    // move the mesh a second time.
    EXPECT_TRUE(draw.localToWorld.isIdentity());
    EXPECT_EQ(draw.layer, 0);
    EXPECT_TRUE(draw.castShadows);
    EXPECT_FALSE(draw.receiveShadows);
  }
}

TEST_F(ProceduralMeshTest, AnEmptyChunkIsReadyAndDrawsNothing) {
  ProceduralMesh* item = MakeItem(MeshType::cube);
  auto chunk = std::make_shared<Chunk>(Vector3Int{}, Vector3Int{4, 1, 4});
  // Opened before Generate so that it covers the build, the hand-over and the draw.
  engine::LogCapture log;
  item->Generate(chunk);
  FinishBuilds();
  engine::Engine::Step(kDt);
  EXPECT_TRUE(chunk->ready);
  ASSERT_NE(chunk->mesh, nullptr);
  EXPECT_EQ(chunk->mesh->vertexCount(), 0);
  EXPECT_TRUE(backend.lastFrame().meshes.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ProceduralMeshTest, ANewChunkDisposesTheOldOneAndOnlyTheNewestIsBuilt) {
  ProceduralMesh* item = MakeItem(MeshType::cube);
  auto first = Filled({40, 1, 40});
  auto second = Filled({2, 1, 2});
  item->Generate(first);
  item->Generate(second);
  FinishBuilds();
  // The workers have ended and a frame has run, so a result from the replaced build would have
  // shown up here.
  EXPECT_FALSE(first->ready);
  EXPECT_EQ(first->mesh, nullptr);
  EXPECT_FALSE(first->building());
  EXPECT_TRUE(second->ready);
  EXPECT_EQ(item->chunk, second);
}

// Generating the chunk it already shows disposes it first: the old mesh stops drawing at once and
// the rebuild makes a new one.
TEST_F(ProceduralMeshTest, ARebuildOfTheSameChunkDisposesItsOldMeshFirst) {
  ProceduralMesh* item = MakeItem(MeshType::cube);
  auto chunk = std::make_shared<Chunk>(Vector3Int{}, Vector3Int{2, 1, 1});
  chunk->SetBlock({0, 0, 0});
  item->Generate(chunk);
  FinishBuilds();
  // Holding the old mesh keeps its address in use, so the later inequality check cannot be
  // confused by a new mesh allocated in the same place.
  const std::shared_ptr<engine::Mesh> old = chunk->mesh;
  ASSERT_EQ(old->vertexCount(), 24);
  chunk->SetBlock({1, 0, 0});
  item->Generate(chunk);
  EXPECT_FALSE(chunk->ready);
  EXPECT_EQ(chunk->mesh, nullptr);
  engine::Engine::Step(kDt);
  EXPECT_TRUE(backend.lastFrame().meshes.empty()) << "the old mesh is still drawn";
  FinishBuilds();
  EXPECT_TRUE(chunk->ready);
  ASSERT_NE(chunk->mesh, nullptr);
  EXPECT_NE(chunk->mesh, old);
  // Two touching cubes hide one face each: 12 - 2 = 10 quads, or 40 vertices.
  EXPECT_EQ(chunk->mesh->vertexCount(), 40);
  engine::Engine::Step(kDt);
  ASSERT_EQ(backend.lastFrame().meshes.size(), 1u);
  EXPECT_EQ(backend.lastFrame().meshes[0].mesh, chunk->mesh);
}

// Hiding, destroying or disposing during a build: the build is dropped and nothing is handed over.
// Under AddressSanitizer this also shows the worker never touches what the main thread released.
TEST_F(ProceduralMeshTest, HidingDestroyingOrDisposingCancelsTheBuild) {
  enum class Cancel { hide, destroy, dispose };
  for (Cancel cancel : {Cancel::hide, Cancel::destroy, Cancel::dispose}) {
    ProceduralMesh* item = MakeItem(MeshType::perlin);
    std::weak_ptr<Chunk> watched;
    {
      auto chunk = Filled({200, 1, 200});
      watched = chunk;
      item->Generate(std::move(chunk));
    }
    // The test gave its own reference away, so this lock succeeds only if Generate's side keeps
    // the chunk alive. The new reference then lets the chunk be checked after its item is
    // destroyed.
    auto chunk = watched.lock();
    ASSERT_TRUE(chunk->building());
    switch (cancel) {
      case Cancel::hide: item->set_active(false); break;
      case Cancel::destroy: engine::DestroyImmediate(item->gameObject()); break;
      case Cancel::dispose: chunk->Dispose(); break;
    }
    // Checked before the workers are joined: cancelling takes effect at once, without waiting for
    // a frame.
    EXPECT_FALSE(chunk->building());
    FinishBuilds();
    engine::Engine::Step(kDt);
    EXPECT_FALSE(chunk->ready);
    EXPECT_EQ(chunk->mesh, nullptr);
    EXPECT_TRUE(backend.lastFrame().meshes.empty());
  }
}

}  // namespace
