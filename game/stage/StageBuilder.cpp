/*
 * Turns a stage image into a filled stage, either in one go through Build or one piece at a time
 * through Step. The first Step finds the corridor edges; after that the pixels go through Place
 * row by row, which shows pooled items and notes walls, water, saws, random enemies and blocked
 * tiles in the builder's own members. Finish turns those notes into the navigation mesh, enemies,
 * meshes and rails, so it has to wait for the last tile. An image must pass Refusal beforehand,
 * because the later code indexes its pixels unchecked and expects a single gate.
 */
#include "game/stage/StageBuilder.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/foundation/PoolBase.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/StageTextures.h"
#include "game/stage/UnknownPool.h"
#include "game/stage/meshes/ProceduralMesh.h"

namespace {

using engine::Color32;
using engine::Mathf;
using engine::Vector3;

constexpr Color32 kPureWhite{255, 255, 255, 255};
constexpr int kExitMargin = 5;  // the mountains stay this far clear of a gate
constexpr int kLargestSide = 255;

std::string Rgba(Color32 c) {
  return "RGBA(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Few random enemies are hard ones, many are easy ones.
EnemyDifficulty RandomDifficulty(std::size_t count) {
  // One or two tiles give Hard, three Medium, four or more Easy. Zero also gives Hard, which has
  // no effect because the spawn loop is then empty.
  if (count <= 2) return EnemyDifficulty::Hard;
  return count == 3 ? EnemyDifficulty::Medium : EnemyDifficulty::Easy;
}

}  // namespace

std::string StageBuilder::Refusal(const StageImage& image, Color32 exitColour) {
  const int w = image.width, h = image.height;
  // The sides are tested before the product below and before GetPixel is called, so a zero or
  // negative side never reaches the index arithmetic.
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide)
    return "is " + std::to_string(w) + " x " + std::to_string(h) + " tiles; sides are 1 to 255";
  if (image.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return "has " + std::to_string(image.pixels.size()) + " pixels for " + std::to_string(w) + " x " + std::to_string(h);
  int exits = 0;
  int topExits = 0;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column)
      if (image.GetPixel(column, row) == exitColour) {
        ++exits;
        if (row == h - 1) ++topExits;
      }
  // The count is judged first, so a failing topExits test below can only mean that the single exit
  // sits in a lower row.
  if (exits != 1) return "has " + std::to_string(exits) + " exit tiles; it needs exactly one, in its top row";
  if (topExits != 1) return "has its exit below its top row";
  return {};
}

// `stage` must not be null and must already have its startPosition, from which the tile grid is
// laid out. `image` is kept by reference: without `keep`, the caller has to keep it alive until
// the last Step.
StageBuilder::StageBuilder(StageTextures& textures, const StageImage& image, std::unique_ptr<Stage> stage, Edges* edges,
                           std::shared_ptr<const StageImage> keep)
    : textures_(textures), keep_(std::move(keep)), image_(image), stage_(std::move(stage)), edges_(edges) {
  const int half = image_.width / 2;
  stage_->isHorizontal = image_.width > 11;
  stage_->width = static_cast<float>(image_.width) * 0.5f;
  const Vector3 s = stage_->startPosition;
  // Column width / 2 lands on the start's x. With the start at x 0, a width of 11 puts the columns
  // at -5 to 5, and a width of 12 puts them at -6 to 5.
  origin_ = {Mathf::RoundToInt(s.x - static_cast<float>(half)), Mathf::RoundToInt(s.y), Mathf::RoundToInt(s.z)};
  const engine::Vector3Int size{image_.width, 1, image_.height};
  walls_ = std::make_shared<Gridwell::Chunk>(origin_, size);
  water_ = std::make_shared<Gridwell::Chunk>(origin_, size);
  blocked_.assign(image_.pixels.size(), false);
}

std::unique_ptr<Stage> StageBuilder::Build() {
  while (!Step()) {
  }
  return TakeStage();
}

// The finishing work gets a call to itself: the call that places the last tile still returns
// false. With three item tiles and plain tiles after them, calls one to three each end on an item,
// the fourth places the rest and the fifth runs Finish and returns true.
bool StageBuilder::Step() {
  if (done_) return true;
  if (!edgesDone_) {
    EdgePass();
    edgesDone_ = true;
  }
  const std::size_t tiles = image_.pixels.size();
  if (nextTile_ < tiles) {
    // Tiles in order, row by row, until the step's items are shown.
    for (int shown = 0; nextTile_ < tiles && shown < kItemsPerStep; ++nextTile_) {
      const int column = static_cast<int>(nextTile_ % static_cast<std::size_t>(image_.width));
      const int row = static_cast<int>(nextTile_ / static_cast<std::size_t>(image_.width));
      // Judged by colour before placing. An unclaimed colour counts as an item too, since its
      // marker also comes from a pool.
      if (ShowsItem(image_.GetPixel(column, row))) ++shown;
      Place(column, row);
    }
    return false;
  }
  Finish();
  done_ = true;
  return true;
}

bool StageBuilder::ShowsItem(Color32 p) const {
  return p != kPureWhite && p != textures_.colorGround && p != textures_.colorObstacle &&
         p != textures_.colorObstacleWater && p != textures_.sawColor && p != textures_.colorRandomEnemy;
}

// blocked_, saws_ and randomEnemies_ are complete only now. The bake reads the first, and the
// number of random enemies decides how hard they are.
void StageBuilder::Finish() {
  BakeNavMesh();
  SpawnRandomEnemies();
  StartMesh(textures_.obstacleMesh.get(), walls_, "wall");
  StartMesh(textures_.waterMesh.get(), water_, "water");
  textures_.SetupWaterEdges(*stage_);
  textures_.SetupSaws(saws_, *stage_);
}

Vector3 StageBuilder::Tile(int column, int row) const {
  return {static_cast<float>(origin_.x + column), static_cast<float>(origin_.y), static_cast<float>(origin_.z + row)};
}

// The same layout as StageImage::pixels, so one index serves both the pixels and blocked_.
std::size_t StageBuilder::Index(int column, int row) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(column);
}

// A vertical stage starts from its full width, so its pixels can only push the edges outwards. A
// horizontal one starts unset and takes its edges from the outermost pixels that are not pure
// white; a blank row therefore returns kUnset twice.
engine::Vector2Int StageBuilder::RowEdges(int row) const {
  const float half = static_cast<float>(image_.width / 2);
  const float x0 = stage_->startPosition.x;
  int left = stage_->isHorizontal ? kUnset : Mathf::RoundToInt(x0 - half);
  int right = stage_->isHorizontal ? kUnset : Mathf::RoundToInt(x0 + half);
  for (int column = 0; column < image_.width; ++column) {
    const Color32 pixel = image_.GetPixel(column, row);
    if (pixel == kPureWhite) continue;
    // In an otherwise blank row of a wide image, a gate at x 0 gives the edges -5 and 5.
    const int m = pixel == textures_.colorObstacleExit ? kExitMargin : 0;
    const int x = origin_.x + column;
    if (left == kUnset || x - m < left) left = x - m;
    if (right == kUnset || x + m > right) right = x + m;
  }
  return {left, right};
}

void StageBuilder::EdgePass() {
  int lo = kUnset, hi = kUnset;
  // A blank row of a wide image has no edges of its own: it takes the previous row's (the
  // image's whole width for a blank first row).
  engine::Vector2Int previous{origin_.x, origin_.x + image_.width - 1};
  for (int row = 0; row < image_.height; ++row) {
    engine::Vector2Int edge = RowEdges(row);
    if (edge.x == kUnset || edge.y == kUnset) edge = previous;
    previous = edge;
    if (lo == kUnset || edge.x < lo) lo = edge.x;
    if (hi == kUnset || edge.y > hi) hi = edge.y;
    // Keyed by world z, so the rows of consecutive stages can share one map. A row reaching from
    // -5 to 5 is stored as {-6, 6}, while xLimits below keeps the unwidened extremes of the whole
    // stage.
    if (edges_) (*edges_)[origin_.z + row] = {edge.x - 1, edge.y + 1};
  }
  stage_->xLimits = {lo, hi};
}

// The order of the tests settles a colour that several rules claim: enemies come before saws and
// hazards, those before the legend's blocks, and pickups near the end. A spawn call that returns
// false lets the pixel fall through to the next rule.
void StageBuilder::Place(int column, int row) {
  const Color32 p = image_.GetPixel(column, row);
  const Vector3 at = Tile(column, row);
  Stage& stage = *stage_;
  if (textures_.SpawnEnemy(p, at, stage)) return;
  if (p == textures_.sawColor) {
    saws_.push_back(at);
    return;
  }
  bool onWall = false;
  if (textures_.SpawnDynamicObstacle(p, at, stage, onWall)) {
    // A hazard standing on a wall also leaves a wall block, so its tile joins the wall mesh and
    // drops out of the walkable floor.
    if (onWall) Wall(at, column, row);
    return;
  }
  if (p == textures_.colorObstacle) return Wall(at, column, row);
  if (p == textures_.colorObstacleWater) return Water(at, column, row);
  if (p == textures_.colorObstacleExit) return Exit(at);
  if (p == textures_.colorRandomEnemy) {
    randomEnemies_.push_back(at);
    return;
  }
  if (textures_.SpawnPickup(p, at, stage)) return;
  if (p == textures_.colorGround) return;
  Unknown(p, at, column, row);
}

void StageBuilder::Wall(Vector3 at, int column, int row) {
  // The chunk takes the tile's column and row within the image, while the stage's list takes its
  // world position.
  walls_->SetBlock({column, 0, row});
  stage_->obstaclePos.push_back(at);
  blocked_[Index(column, row)] = true;
}

void StageBuilder::Water(Vector3 at, int column, int row) {
  water_->SetBlock({column, 0, row});
  stage_->waterPos.push_back(at);
  blocked_[Index(column, row)] = true;
}

void StageBuilder::Exit(Vector3 at) {
  // The next stage starts here, so its row 0 directly follows the gate's row. A stage of 20 rows
  // starting at z -1 has its gate at z 18 and ends at z 19.
  stage_->endPosition = at + Vector3{0.f, 0.f, 1.f};
  PoolItem* gate = textures_.SpawnObstacle(ObstacleType::Obstacle_exit, at, *stage_);
  stage_->exit = gate;
  if (IStageExit* exit = stage_->Exit())
    exit->SetStageNumber(stage_->stageNumber);
  else if (gate)
    engine::Debug::LogError("StageTextures: the gate pool's item \"" + gate->name() + "\" is not a stage exit");
}

void StageBuilder::Unknown(Color32 colour, Vector3 at, int column, int row) {
  // An enemy kind that gave no enemy (its template is missing): logged once, the tile stays empty.
  EnemiesManager* enemies = EnemiesManager::Instance();
  if (auto data = enemies ? enemies->GetEnemyData(colour) : nullptr) {
    // insert reports whether the key is new, so only the first tile of a kind logs; later ones
    // return just as quietly and leave no marker.
    if (missingEnemyKinds_.insert(DynamicObstacleManager::Key(colour)).second)
      engine::Debug::LogError("StageTextures: no enemy of the kind \"" + data->name() + "\" could be placed in \"" +
                              image_.name + "\"; its tiles stay empty");
    return;
  }
  if (UnknownPool* markers = UnknownPool::Instance()) markers->OnShowPoolItem(at, engine::Quaternion::identity());
  engine::Debug::LogError("invalid color " + Rgba(colour) + " coords(" + std::to_string(column + 1) + "," +
                          std::to_string(row + 1) + ") file:" + image_.name);
}

void StageBuilder::SpawnRandomEnemies() {
  // One difficulty holds for the whole stage, but the enemy type is drawn separately for each
  // tile.
  const EnemyDifficulty difficulty = RandomDifficulty(randomEnemies_.size());
  for (const Vector3& at : randomEnemies_) textures_.SpawnEnemy(textures_.GetRandomEnemyType(difficulty), at, *stage_);
}

void StageBuilder::StartMesh(PoolBase* pool, std::shared_ptr<Gridwell::Chunk> chunk, const char* what) {
  // The item is shown at the world's zero point because the chunk was made with the stage's own
  // origin. A missing pool or item ends in the same error as an item of the wrong type.
  PoolItem* item = pool ? pool->OnShowPoolItem(Vector3::zero(), engine::Quaternion::identity()) : nullptr;
  auto* mesh = dynamic_cast<ProceduralMesh*>(item);
  if (!mesh) {
    engine::Debug::LogError(std::string("StageTextures: the ") + what + " mesh pool gives no procedural mesh; \"" +
                            image_.name + "\" shows no " + what + " mesh");
    return;
  }
  mesh->Generate(std::move(chunk));
}

// Everything that is neither wall nor water counts as floor, including tiles under enemies,
// pickups and the gate. An origin of (-5, 0, -1) gives the corner (-5.5, 0, -1.5), so tile (0, 0)
// spans x -5.5 to -4.5.
void StageBuilder::BakeNavMesh() {
  std::vector<engine::Vector2Int> floor;
  floor.reserve(blocked_.size());
  for (int row = 0; row < image_.height; ++row)
    for (int column = 0; column < image_.width; ++column)
      if (!blocked_[Index(column, row)]) floor.emplace_back(column, row);
  // Tile (c, r) stands at origin + (c, 0, r) and covers half a unit around it.
  const Vector3 corner{static_cast<float>(origin_.x) - 0.5f, static_cast<float>(origin_.y), static_cast<float>(origin_.z) - 0.5f};
  stage_->navMesh.Bake(std::move(floor), corner);
}
