/*
 * Holds the mesh draws queued between frames, the canvas sources and the backend in one shared
 * State, and turns them into a frame on request. DrawMesh fills the queue, RenderFrame empties it
 * and passes the built frame to the backend, and BuildFrame builds from the same queue but leaves
 * it alone. Nothing here locks.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRecords.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystems.h"

namespace engine {

namespace {

struct State {
  RenderBackend* backend = nullptr;
  std::vector<ImmediateMeshDraw> immediates;
  FrameBuilder::Sources canvasSources;
  int nextSourceId = 1;
};

// Created on first use and never deleted, so it stays usable while other static objects are being
// destroyed at exit.
State& state() {
  static auto* s = new State;
  return *s;
}

}  // namespace

void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, int layer, Camera* camera, int subMesh,
                        bool castShadows, bool receiveShadows) {
  if (!mesh) {
    Debug::LogError("Graphics::DrawMesh: no mesh");
    return;
  }
  if (subMesh < 0 || subMesh >= mesh->subMeshCount()) {
    Debug::LogError("Graphics::DrawMesh: sub-mesh " + std::to_string(subMesh) + " of mesh '" + mesh->name() +
                    "' is out of range");
    return;
  }
  RenderSystems::EnsureInstalled();
  if (!state().backend) return;  // no frame is built: the draw would be dropped unseen
  ImmediateMeshDraw immediate;
  immediate.draw = DrawRecords::Mesh(std::move(mesh), subMesh, std::move(material), matrix, layer);
  immediate.draw.immediate = true;
  immediate.draw.castShadows = castShadows;
  immediate.draw.receiveShadows = receiveShadows;
  immediate.camera = camera;
  // Remembers whether a camera was asked for at all, which the reference alone couldn't tell once
  // that camera is gone.
  immediate.everyCamera = camera == nullptr;
  state().immediates.push_back(std::move(immediate));
}

void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation,
                        std::shared_ptr<const Material> material, int layer, Camera* camera, int subMesh) {
  DrawMesh(std::move(mesh), Matrix4x4::TRS(position, rotation, Vector3::one()), std::move(material), layer, camera,
           subMesh);
}

void Graphics::SetBackend(RenderBackend* backend) {
  RenderSystems::EnsureInstalled();
  state().backend = backend;
}

RenderBackend* Graphics::backend() { return state().backend; }

int Graphics::AddCanvasSource(CanvasDrawSource source) {
  RenderSystems::EnsureInstalled();
  State& s = state();
  s.canvasSources.emplace_back(s.nextSourceId, std::move(source));
  // Ids count up from 1 and are not reused, so an old id can't remove a newer source.
  return s.nextSourceId++;
}

void Graphics::RemoveCanvasSource(int id) {
  std::erase_if(state().canvasSources, [id](const auto& entry) { return entry.first == id; });
}

FrameDrawList Graphics::BuildFrame() {
  return FrameBuilder::Build(state().immediates, state().canvasSources, false);
}

void Graphics::RenderFrame() {
  State& s = state();
  // This happens before the backend check, so draws queued earlier are dropped even when nothing
  // is attached. The clear below makes the moved-from vector surely empty.
  auto immediates = std::move(s.immediates);  // draws made while drawing wait for the next frame
  s.immediates.clear();
  if (!s.backend) return;
  const FrameDrawList frame = FrameBuilder::Build(immediates, s.canvasSources, true);
  s.backend->Draw(frame);
}

void Graphics::Reset() {
  // canvasSources and nextSourceId are left out on purpose: registered sources keep working and
  // their ids stay valid.
  state().backend = nullptr;
  state().immediates.clear();
}

}  // namespace engine
