#include "game/stage/meshes/Chunk.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"

namespace Gridwell {

namespace {

std::string Text(engine::Vector3Int v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool ValidSize(engine::Vector3Int size) {
  if (size.x < 0 || size.y < 0 || size.z < 0) return false;
  return static_cast<long long>(size.x) * size.y * size.z <= Chunk::kMaxCells;
}

// Ends a build when its routine ends: a routine stopped before the hand-over aborts the worker.
class BuildScope {
 public:
  // `slot` is the chunk's running build, which the scope clears when it still holds `builder`.
  BuildScope(std::shared_ptr<MeshBuilderBase>& builder, std::shared_ptr<MeshBuilderBase>& slot)
      : builder_(builder), slot_(slot) {}
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
  ~BuildScope() {
    if (!finished) builder_->Abort();
    if (slot_ == builder_) slot_.reset();
  }
  bool finished = false;

 private:
  std::shared_ptr<MeshBuilderBase>& builder_;
  std::shared_ptr<MeshBuilderBase>& slot_;
};

}  // namespace

Chunk::Chunk(engine::Vector3Int pos, engine::Vector3Int size) : position_(pos) {
  if (ValidSize(size)) {
    size_ = size;
  } else {
    engine::Debug::LogError("Chunk: the size " + Text(size) + " is negative or holds more than " +
                            std::to_string(kMaxCells) + " cells; the chunk is empty");
  }
  blocks_ = std::make_shared<std::vector<bool>>(static_cast<std::size_t>(size_.x) * size_.y * size_.z, false);
}

Chunk::~Chunk() {
  if (build_) build_->Abort();
}

bool Chunk::Contains(engine::Vector3Int cell) const {
  return cell.x >= 0 && cell.y >= 0 && cell.z >= 0 && cell.x < size_.x && cell.y < size_.y && cell.z < size_.z;
}

bool Chunk::GetBlock(engine::Vector3Int cell) const {
  return Contains(cell) && (*blocks_)[static_cast<std::size_t>(Index(cell))];
}

void Chunk::SetBlock(engine::Vector3Int pos, bool solid) {
  if (!Contains(pos)) {
    engine::Debug::LogError("Chunk: the cell " + Text(pos) + " is outside the chunk of size " + Text(size_));
    return;
  }
  // A builder may still be reading the array on its worker: write to a copy of our own.
  if (blocks_.use_count() > 1) blocks_ = std::make_shared<std::vector<bool>>(*blocks_);
  (*blocks_)[static_cast<std::size_t>(Index(pos))] = solid;
}

void Chunk::Dispose() {
  ready = false;
  mesh.reset();
  if (build_) {
    build_->Abort();
    build_.reset();
  }
}

engine::Routine Chunk::Build(std::shared_ptr<Chunk> self, std::shared_ptr<MeshBuilderBase> builder) {
  if (!self) {
    engine::Debug::LogError("Chunk::GenerateMesh: the chunk must be owned by a shared_ptr");
    co_return;
  }
  if (self->build_) self->build_->Abort();  // only the newest build is handed over
  self->build_ = builder;
  BuildScope scope(builder, self->build_);
  builder->Start();
  // The hand-over always happens in a later frame, however fast the worker is.
  do {
    co_await engine::NextFrame{};
  } while (!builder->Update());
  scope.finished = true;
  if (builder->aborted() || builder->failed() || self->build_ != builder) co_return;
  self->mesh = builder->GetMesh(self->mesh);
  self->ready = self->mesh != nullptr;
}

}  // namespace Gridwell
