/*
 * Exercises the mesh class through its setters and getters: recalculated normals, tangents and
 * bounds, the vertex limit of 16-bit indices, sub-meshes, and the private copy a mesh filter hands
 * out. Where a call must be refused, a LogCapture is created before it, so that the logged error
 * can be checked together with the result. The parameterised suite runs one body over a table of
 * bad calls, with a fresh ground quad for each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using namespace engine;

// A unit quad on the ground as the stage's mesh builder writes it: corners a, b, c, d with the
// texture corners (0,0), (1,0), (0,1), (1,1) and the triangles a, c, b and c, d, b.
std::shared_ptr<Mesh> GroundQuad(Vector3 at = {}) {
  auto mesh = Mesh::Create("Quad");
  // Vertices go in before triangles because indices are checked against the vertices already
  // there; index 3 would be out of range in an empty mesh.
  mesh->set_vertices({at, at + Vector3{1, 0, 0}, at + Vector3{0, 0, 1}, at + Vector3{1, 0, 1}});
  mesh->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mesh->set_triangles(std::vector<int>{0, 2, 1, 2, 3, 1});
  return mesh;
}

class MeshTest : public rendertest::RenderTest {};

// No bounds call is made, so the bounds must already follow the corners. The tangent's w is -1
// because up cross (1, 0, 0) gives (0, 0, -1), while v grows along +z.
TEST_F(MeshTest, NormalsTangentsAndBoundsOfAGroundQuad) {
  auto mesh = GroundQuad({2, 0, 3});
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh->normals()[i], Vector3::up()) << i;
    EXPECT_EQ(mesh->tangents()[i], Vector4(1, 0, 0, -1)) << i;  // u runs along +x, v along +z
  }
  EXPECT_EQ(mesh->bounds().min(), Vector3(2, 0, 3));
  EXPECT_EQ(mesh->bounds().max(), Vector3(3, 0, 4));
}

// Adding the raw cross products does the weighting: the sum is (0, 16, -1), so the shared normal
// stays close to up. Normalising each face first would give (0, 1, -1), halfway between the two,
// and fail here.
TEST_F(MeshTest, SharedVertexNormalsAreAreaWeighted) {
  auto mesh = Mesh::Create();
  // A big triangle facing up and a small one facing -z share vertex 0.
  mesh->set_vertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->set_triangles(std::vector<int>{0, 1, 2, 0, 3, 4});
  mesh->RecalculateNormals();
  const Vector3 up{0, 16, 0}, back{0, 0, -1};  // cross products: twice each area
  EXPECT_EQ(mesh->normals()[0], (up + back).normalized());
  EXPECT_EQ(mesh->normals()[3], Vector3::back());
}

// One vertex over the limit is tried from both sides: the vertices are refused while the format is
// 16-bit, and once they are in, the change back to 16-bit is refused.
TEST_F(MeshTest, SixteenBitMeshesHoldAtMost65535Vertices) {
  auto mesh = Mesh::Create("Wall");
  std::vector<Vector3> many(65536);
  LogCapture capture;
  mesh->set_vertices(many);
  EXPECT_EQ(mesh->vertexCount(), 0);
  EXPECT_TRUE(capture.Contains("need the 32-bit index format", LogLevel::Error));

  mesh->set_indexFormat(IndexFormat::UInt32);
  mesh->set_vertices(many);
  EXPECT_EQ(mesh->vertexCount(), 65536);
  mesh->set_indexFormat(IndexFormat::UInt16);
  EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt32);
  EXPECT_TRUE(capture.Contains("don't fit 16-bit indices", LogLevel::Error));

  mesh->Clear();
  EXPECT_EQ(mesh->vertexCount(), 0);
  EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt32);  // Clear keeps the format
}

// One refused call. The name becomes the test's suffix, so it must be unique and use letters,
// digits or underscores; error is a piece of the expected message.
struct BadInput {
  const char* name;
  std::function<void(Mesh&)> act;
  const char* error;
};

class MeshInputTest : public MeshTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MeshInputTest, BadInputIsLoggedAndChangesNothing) {
  auto mesh = GroundQuad();
  // Read after the quad is built, so an equal value later shows that the refused call did not
  // count as a change.
  const auto revision = mesh->revision();
  LogCapture capture;
  GetParam().act(*mesh);
  EXPECT_TRUE(capture.Contains(GetParam().error, LogLevel::Error)) << GetParam().error;
  EXPECT_EQ(mesh->revision(), revision);
  EXPECT_EQ(mesh->vertexCount(), 4);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(mesh->uv().size(), 4u);
}

// Each call is wrong in one way. The two-vertex case fails because the quad's second triangle uses
// vertex 3, and the uv case passes the right number of entries, so that the channel itself is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshInputTest,
    ::testing::Values(
        BadInput{"IndexPastTheVertices", [](Mesh& m) { m.set_triangles(std::vector<int>{0, 1, 4}); },
                 "index 4 is outside the 4 vertices"},
        BadInput{"NegativeIndex", [](Mesh& m) { m.SetTriangles(std::vector<int>{0, -1, 2}, 0); },
                 "index -1 is outside"},
        BadInput{"NotWholeTriangles", [](Mesh& m) { m.set_triangles(std::vector<int>{0, 1}); },
                 "not a whole number of primitives of 3"},
        BadInput{"SubMeshOutOfRange", [](Mesh& m) { m.SetTriangles(std::vector<int>{0, 1, 2}, 1); },
                 "sub-mesh 1 is out of range"},
        BadInput{"NormalsOfAnotherLength", [](Mesh& m) { m.set_normals({Vector3::up()}); },
                 "normals has 1 entries but the mesh has 4 vertices"},
        BadInput{"ColorsOfAnotherLength", [](Mesh& m) { m.set_colors({Color::red(), Color::red()}); },
                 "colors has 2 entries"},
        BadInput{"FewerVerticesThanTheTrianglesUse", [](Mesh& m) { m.set_vertices({{0, 0, 0}, {1, 0, 0}}); },
                 "the triangles use vertex 3"},
        BadInput{"UnknownUvChannel", [](Mesh& m) { m.SetUVs(3, std::vector<Vector2>(4)); },
                 "uv channel 3 is not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, SubMeshesKeepTheirOwnIndices) {
  auto mesh = GroundQuad();
  // Sub-mesh 1 must exist before it can be filled; a new mesh has just sub-mesh 0.
  mesh->set_subMeshCount(2);
  mesh->SetTriangles(std::vector<int>{2, 3, 1}, 1);
  mesh->SetIndices(std::vector<int>{0, 1}, MeshTopology::Lines, 0);
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(mesh->GetIndices(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(mesh->GetTopology(0), MeshTopology::Lines);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{2, 3, 1}));  // line lists are not triangles
}

TEST_F(MeshTest, NewVertexCountDropsPerVertexArraysOfTheOldLength) {
  auto mesh = Mesh::Create();
  mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->set_colors32(std::vector<Color32>(3, Color32(255, 0, 0, 255)));
  mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});  // same length: colours stay
  EXPECT_EQ(mesh->colors().size(), 3u);
  // Going from 3 to 4 vertices leaves the three colours without a matching length, so they are
  // dropped instead of padded.
  mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  EXPECT_TRUE(mesh->colors().empty());
}

TEST_F(MeshTest, MeshesAreMadeOnTheMainThreadOnly) {
  LogCapture capture;
  // Starts non-null, so a null afterwards must come from the worker's call. The join has to
  // precede the read, or the two threads would race on this pointer.
  std::shared_ptr<Mesh> fromWorker = Mesh::Create("unused");
  std::thread worker([&] { fromWorker = Mesh::Create("Chunk"); });
  worker.join();
  EXPECT_EQ(fromWorker, nullptr);
  EXPECT_TRUE(capture.Contains("Mesh::Create 'Chunk': meshes are made on the main thread only", LogLevel::Error));
}

// Calling mesh() has a side effect: the first call makes the filter's own copy, and later calls
// return that same copy. Edits to it must not reach the shared mesh.
TEST_F(MeshTest, MeshFilterCopiesTheSharedMeshOnFirstAccess) {
  auto shared = GroundQuad();
  auto* filter = GameObject::Create("Chunk")->AddComponent<MeshFilter>();
  filter->set_sharedMesh(shared);
  std::shared_ptr<Mesh> own = filter->mesh();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->name(), "Quad (Instance)");
  EXPECT_EQ(own->vertices(), shared->vertices());
  own->set_vertices({{5, 5, 5}, {6, 5, 5}, {5, 5, 6}, {6, 5, 6}});
  EXPECT_EQ(shared->vertices()[0], Vector3::zero());
  EXPECT_EQ(filter->mesh(), own);
}

}  // namespace
