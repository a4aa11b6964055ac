/*
 * Picks the image for a stage number, wraps it in a StageBuilder, and offers the helpers that
 * place pooled items, water edges and saws for a stage. Awake takes over the chapter data, and
 * CheckData decides whether image selection may use it. GenerateCandidates fills pools of image
 * indices, which the draws for mob and boss stages then use up. Picking an image can therefore
 * change both the pools and the random generator, so the order and number of picks decide which
 * images come later.
 */
#include "game/stage/StageTextures.h"

#include <algorithm>
#include <climits>
#include <string>

#include <unordered_set>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/actors/AbilitiesManager.h"
#include "game/actors/AbilityPickup.h"
#include "game/actors/enemies/EnemiesManager.h"
#include "game/actors/enemies/Enemy.h"
#include "game/data/AssetManager.h"
#include "game/data/PlayerProfile.h"
#include "game/stage/Crate.h"
#include "game/stage/DynamicObstacle.h"
#include "game/stage/DynamicObstacleManager.h"
#include "game/stage/ObstacleManager.h"
#include "game/stage/SawChains.h"
#include "game/stage/StageBuilder.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTester.h"

namespace {

// mobs() returns a reference, so its empty answer has to be an object that outlives the call; the
// static local is one.
const std::vector<Stages>& NoMobs() {
  static const std::vector<Stages> none;
  return none;
}

const std::vector<std::shared_ptr<const StageImage>>& NoImages() {
  static const std::vector<std::shared_ptr<const StageImage>> none;
  return none;
}

// An empty list counts as having nothing missing, which is why the callers test for emptiness
// separately.
bool AnyMissing(const std::vector<std::shared_ptr<const StageImage>>& images) {
  return std::any_of(images.begin(), images.end(), [](const auto& image) { return !image; });
}

// The problems that keep a chapter from serving a run.
void CheckChapter(const ChapterData& chapter, std::vector<std::string>& problems) {
  const std::string name = "chapter \"" + chapter.chapterName + "\"";
  if (chapter.mobs.empty()) problems.push_back(name + " has no mob levels");
  for (std::size_t i = 0; i < chapter.mobs.size(); ++i) {
    if (chapter.mobs[i].options.empty()) problems.push_back(name + ": mob level " + std::to_string(i) + " has no options");
    if (AnyMissing(chapter.mobs[i].options)) problems.push_back(name + ": mob level " + std::to_string(i) + " lists a missing image");
  }
  if (chapter.boss.empty()) problems.push_back(name + " has no boss images");
  if (AnyMissing(chapter.boss)) problems.push_back(name + " lists a missing boss image");
  if (!chapter.finalBoss) problems.push_back(name + " has no final boss image");
}

// The frequencies are used as divisors when a stage image is chosen, so a zero that got through
// here would become a division by zero there.
void CheckFrequency(const char* field, int value, std::vector<std::string>& problems) {
  if (value < 1) problems.push_back(std::string(field) + " is " + std::to_string(value) + "; it must be at least 1");
}

}  // namespace

void StageTextures::Awake() {
  instance_ = this;
  // Without an AssetManager the component keeps the chapters, tutorial and gameData it already
  // has. The check must come after this copy because it judges these fields.
  if (AssetManager* assets = AssetManager::Instance()) {
    chapters = assets->chapters;
    tutorial = assets->tutorial;
    gameData = assets->gameData;
  }
  engine::Debug::Log("Awake " + name());
  CheckData();
}

// Only the first chapter is read. If it is absent the result is an empty list, so callers can take
// its size or loop over it without a test of their own.
const std::vector<Stages>& StageTextures::mobs() const {
  return !chapters.empty() && chapters[0] ? chapters[0]->mobs : NoMobs();
}

const std::vector<std::shared_ptr<const StageImage>>& StageTextures::boss() const {
  return !chapters.empty() && chapters[0] ? chapters[0]->boss : NoImages();
}

std::shared_ptr<const StageImage> StageTextures::finalBoss() const {
  return !chapters.empty() && chapters[0] ? chapters[0]->finalBoss : nullptr;
}

// Gathers the problems first and logs them together, so one run shows everything that needs
// correcting. A single problem is enough to make valid_ false, and GetRandomStageTexture then
// gives no image unless the tester is active.
bool StageTextures::CheckData() {
  std::vector<std::string> problems;
  if (chapters.empty() || !chapters[0])
    problems.push_back("there is no chapter");
  else
    CheckChapter(*chapters[0], problems);
  // A missing tutorial is acceptable, since image selection skips that case when there is none;
  // only a gap inside an existing one is a problem.
  if (tutorial && AnyMissing(tutorial->boss)) problems.push_back("the tutorial lists a missing image");
  if (heals.empty()) problems.push_back("there are no heal images");
  if (AnyMissing(heals)) problems.push_back("the heal images include a missing one");
  if (!initialStage) problems.push_back("there is no initial stage image");
  // Cleared first so that a repeated check without GameData does not keep the frequencies of the
  // previous one.
  healFrecuency_ = bossFrecuency_ = stageLevelFrecuency_ = 0;
  if (!gameData) {
    problems.push_back("there is no GameData");
  } else {
    healFrecuency_ = gameData->healFrecuency;
    bossFrecuency_ = gameData->bossFrecuency;
    stageLevelFrecuency_ = gameData->stageLevelFrecuency;
    CheckFrequency("healFrecuency", healFrecuency_, problems);
    CheckFrequency("bossFrecuency", bossFrecuency_, problems);
    CheckFrequency("stageLevelFrecuency", stageLevelFrecuency_, problems);
  }
  for (const std::string& problem : problems)
    engine::Debug::LogError("StageTextures '" + name() + "': " + problem + "; the stage data is rejected");
  valid_ = problems.empty();
  return valid_;
}

// Puts each image index into its pool once, so a level with three options starts as 0, 1, 2 and
// repeats none of them until all three have been drawn. Calling it again discards what was left
// and starts over.
void StageTextures::GenerateCandidates() {
  CheckData();
  candidates.assign(mobs().size(), {});
  for (std::size_t level = 0; level < mobs().size(); ++level)
    for (std::size_t i = 0; i < mobs()[level].options.size(); ++i) candidates[level].push_back(static_cast<int>(i));
  bossCandidates.clear();
  for (std::size_t i = 0; i < boss().size(); ++i) bossCandidates.push_back(static_cast<int>(i));
}

// The number of the final stage. With a level frequency of 10 and 5 mob levels it is 50: stages 0
// to 49 fall on levels 0 to 4, and stage 50 takes the final boss. An active tester gives INT_MAX,
// which puts the final stage out of practical reach.
int StageTextures::GetTotalStages() const {
  if (const StageTester* tester = StageTester::Instance(); tester && tester->active) return INT_MAX;
  // Multiplied in 64 bits and then capped, because the product of two large values could overflow
  // an int.
  const long long total = static_cast<long long>(std::max(stageLevelFrecuency_, 0)) * static_cast<long long>(mobs().size());
  return static_cast<int>(std::min<long long>(total, INT_MAX));
}

Ferrovane::Utils::RandomNumberGenerator& StageTextures::Random() {
  if (PlayerProfile::gameSecurity) return PlayerProfile::gameSecurity->random;
  // The fallback generator is created once and then reused, so the error is not logged on each
  // draw and the sequence carries on instead of restarting.
  if (!offlineRandom_) {
    engine::Debug::LogError("StageTextures: the run has no seeded generator; stage images are drawn from an unseeded one");
    offlineRandom_.emplace(-1);
  }
  return *offlineRandom_;
}

// Takes a random index out of the pool, or gives -1 when there are no images, which Pick turns
// into a logged null. For example, pool 0, 2, 3 with k = 1 returns 2 and leaves 0, 3.
int StageTextures::Draw(std::vector<int>& pool, std::size_t count) {
  if (count == 0) return -1;
  // A used-up pool is not refilled; from then on any of the images can come up, repeats included.
  // A run with more boss stages than boss images thus still gets an image.
  if (pool.empty()) return static_cast<int>(Random().NextRange(0, static_cast<std::int64_t>(count) - 1));
  const auto k = static_cast<std::size_t>(Random().NextRange(0, static_cast<std::int64_t>(pool.size()) - 1));
  const int index = pool[k];
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  return index;
}

// The range test also covers a pool index that no longer fits because the image list became
// shorter after the pools were filled.
std::shared_ptr<const StageImage> StageTextures::Pick(const std::vector<std::shared_ptr<const StageImage>>& images,
                                                      int index, int stage, const char* kind) const {
  if (index >= 0 && static_cast<std::size_t>(index) < images.size() && images[static_cast<std::size_t>(index)])
    return images[static_cast<std::size_t>(index)];
  engine::Debug::LogError("StageTextures: stage " + std::to_string(stage) + " has no " + kind + " image");
  return nullptr;
}

// The first matching case wins, so the order of the tests matters. With boss frequency 10, heal
// frequency 5 and level frequency 10, stage 5 is a heal stage, stage 10 a boss and stage 13 a mob
// stage of level 1. A call is not a plain lookup: it may use up a candidate and advance the
// generator, so asking twice for one stage can give two different images.
std::shared_ptr<const StageImage> StageTextures::GetRandomStageTexture(int stage, bool& isBoss) {
  isBoss = false;
  if (StageTester* tester = StageTester::Instance(); tester && tester->active) return tester->GetNextStage();
  if (!valid_) {
    engine::Debug::LogError("StageTextures: stage " + std::to_string(stage) +
                            " has no image: the stage data was rejected when it was checked");
    return nullptr;
  }
  // Tested before the boss and mob cases: a final stage 50 is also a multiple of a boss frequency
  // of 10 and would use up a normal boss, and its level, 50 / 10 = 5, lies one past the last of
  // five.
  if (stage == GetTotalStages()) {
    isBoss = true;
    return finalBoss();
  }
  // Stage -4 becomes index 0 and stage -1 index 3. A tutorial list with more than four images also
  // covers stage 0 and the stages after it during a tutorial run.
  const int tutorialIndex = stage + 4;  // a tutorial run starts at stage -4
  if (StageManager::isTutorial && tutorial && tutorialIndex >= 0 &&
      static_cast<std::size_t>(tutorialIndex) < tutorial->boss.size())
    return tutorial->boss[static_cast<std::size_t>(tutorialIndex)];
  if (stage == 0) return initialStage;
  // A stage that is a multiple of both frequencies is a boss stage, as this test comes first. The
  // lower bound keeps out negative stages, since -4 % 2 is also 0.
  if (stage >= 1 && stage % bossFrecuency_ == 0) {
    isBoss = true;
    return Pick(boss(), Draw(bossCandidates, boss().size()), stage, "boss");
  }
  if (stage >= 1 && stage % healFrecuency_ == 0) {
    std::vector<int> noPool;  // heal images are always drawn with repeats
    return Pick(heals, Draw(noPool, heals.size()), stage, "heal");
  }
  // Integer division: with a frequency of 10, stages 1 to 9 are level 0 and stage 10 starts level
  // 1. It rounds towards zero, so stage -3 also lands on level 0 there.
  const int level = stage / stageLevelFrecuency_;
  if (level < 0 || static_cast<std::size_t>(level) >= mobs().size()) {
    engine::Debug::LogError("StageTextures: stage " + std::to_string(stage) + " is at mob level " +
                            std::to_string(level) + ", which chapter 0 does not have");
    return nullptr;
  }
  const auto& options = mobs()[static_cast<std::size_t>(level)].options;
  std::vector<int> noPool;
  // If no pool was prepared for this level, an empty one makes Draw choose among all options, with
  // repeats.
  std::vector<int>& pool = static_cast<std::size_t>(level) < candidates.size() ? candidates[static_cast<std::size_t>(level)] : noPool;
  return Pick(options, Draw(pool, options.size()), stage, "mob");
}

// Repeats the picks for stages 0 to the given one, inclusive, and drops the images, leaving the
// pools and the generator as if those stages had been chosen in order. ConsumeTextures(3) makes
// four picks; a negative stage makes none. The result matches an earlier run only from the same
// generator state, pools and tutorial flag.
void StageTextures::ConsumeTextures(int stage) {
  bool isBoss = false;
  for (int s = 0; s <= stage; ++s) GetRandomStageTexture(s, isBoss);
}

// Builds the whole stage within this call; StartBuild is the way to get a builder that can be
// advanced in steps. Null means there was no image or it was refused.
std::unique_ptr<Stage> StageTextures::GenerateFromImage(int stage, engine::Vector3 startPosition, bool forceInitialStage) {
  std::unique_ptr<StageBuilder> builder = StartBuild(stage, startPosition, forceInitialStage);
  return builder ? builder->Build() : nullptr;
}

std::unique_ptr<Stage> StageTextures::GenerateFromImage(const StageImage& image, int stage, engine::Vector3 startPosition,
                                                        bool isBoss) {
  // No shared pointer is handed over, which is enough here because the builder finishes and is
  // destroyed before the caller's image reference can end.
  std::unique_ptr<StageBuilder> builder = MakeBuilder(image, stage, startPosition, isBoss, nullptr);
  return builder ? builder->Build() : nullptr;
}

// A forced initial stage skips the pick altogether, so it uses up no candidate and no random
// number. Otherwise the pick is spent even if the image is then refused.
std::unique_ptr<StageBuilder> StageTextures::StartBuild(int stage, engine::Vector3 startPosition, bool forceInitialStage) {
  bool isBoss = false;
  std::shared_ptr<const StageImage> image = forceInitialStage ? initialStage : GetRandomStageTexture(stage, isBoss);
  if (!image) {
    engine::Debug::LogError("StageTextures: stage " + std::to_string(stage) + " has no image; it is not built");
    return nullptr;
  }
  // The image goes in twice: as the reference to read, and as a shared pointer that keeps it alive
  // for a build spread over several frames.
  return MakeBuilder(*image, stage, startPosition, isBoss && !forceInitialStage, image);
}

std::unique_ptr<StageBuilder> StageTextures::MakeBuilder(const StageImage& image, int stage, engine::Vector3 startPosition,
                                                         bool isBoss, std::shared_ptr<const StageImage> keep) {
  // Refusal gives the reason as text, and an empty text means the image is accepted. Asking before
  // the Stage is created leaves nothing to undo.
  if (const std::string why = StageBuilder::Refusal(image, colorObstacleExit); !why.empty()) {
    engine::Debug::LogError("StageTextures: stage " + std::to_string(stage) + " is not built: the stage image \"" +
                            image.name + "\" " + why);
    return nullptr;
  }
  auto built = std::make_unique<Stage>();
  built->startPosition = startPosition;
  built->stageNumber = stage;
  built->name = image.name;
  built->isBoss = isBoss;
  StageManager* flow = StageManager::Instance();
  if (!flow) engine::Debug::LogError("StageTextures: no stage manager; the edges of \"" + image.name + "\" are not kept");
  // The builder takes ownership of the Stage but only points at the manager's stageEdges, so it
  // must not go on building after that manager is gone. Without a manager the pointer is null and
  // the stage is built all the same.
  return std::make_unique<StageBuilder>(*this, image, std::move(built), flow ? &flow->stageEdges : nullptr, std::move(keep));
}

// The stage remembers the item in pooledItems. Null, from a missing manager or from the pool
// itself, leaves the stage unchanged.
PoolItem* StageTextures::SpawnObstacle(ObstacleType oType, engine::Vector3 pos, Stage& controller) {
  ObstacleManager* obstacles = ObstacleManager::Instance();
  if (!obstacles) {
    engine::Debug::LogError("StageTextures: no obstacle manager to place a static item");
    return nullptr;
  }
  PoolItem* item = obstacles->OnShowPoolItem(oType, pos, engine::Quaternion::identity());
  if (item) controller.pooledItems.emplace_back(item);
  return item;
}

// Enemies go into two lists: enemyList for the enemies alone and pooledItems together with the
// stage's other items. False means nothing was added to either.
bool StageTextures::SpawnEnemy(engine::Color32 eType, engine::Vector3 pos, Stage& controller) {
  EnemiesManager* enemies = EnemiesManager::Instance();
  PoolItem* item = enemies ? enemies->SpawnEnemy(eType, pos) : nullptr;
  auto* enemy = dynamic_cast<Enemy*>(item);
  if (!enemy) {
    // The item has already been shown by then, so one of the wrong type is switched off instead of
    // staying in the scene without belonging to a stage.
    if (item) item->set_active(false);
    return false;
  }
  controller.enemyList.emplace_back(enemy);
  controller.pooledItems.emplace_back(enemy);
  return true;
}

bool StageTextures::SpawnDynamicObstacle(engine::Color32 eType, engine::Vector3 pos, Stage& controller, bool& spawnObstacle) {
  spawnObstacle = false;
  DynamicObstacleManager* hazards = DynamicObstacleManager::Instance();
  PoolItem* item = hazards ? hazards->SpawnObstacle(eType, pos, spawnObstacle) : nullptr;
  if (!dynamic_cast<DynamicObstacle*>(item)) {
    if (item) item->set_active(false);
    // The spawn call may have set this flag before its item was rejected, so it is cleared again;
    // a false result always comes with a false flag.
    spawnObstacle = false;
    return false;
  }
  if (dynamic_cast<Crate*>(item)) controller.hasCrate = true;
  controller.pooledItems.emplace_back(item);
  return true;
}

bool StageTextures::SpawnPickup(engine::Color32 pType, engine::Vector3 pos, Stage& controller) {
  AbilitiesManager* abilities = AbilitiesManager::Instance();
  // A colour that stands for no ability is simply not a pickup, so this returns false without
  // logging. The random pickup colour is accepted even without an abilities manager.
  if (pType != colorRandomPickup && !(abilities && abilities->AbilityExist(pType))) return false;
  ObstacleManager* obstacles = ObstacleManager::Instance();
  PoolItem* item = obstacles ? obstacles->OnShowPoolItem(ObstacleType::Obstacle_pickup, pos, engine::Quaternion::identity())
                             : nullptr;
  auto* pickup = dynamic_cast<AbilityPickup*>(item);
  if (!pickup) {
    if (item) item->set_active(false);
    engine::Debug::LogError("StageTextures: the pickup pool gives no ability pickup; \"" + controller.name +
                            "\" has one pickup fewer");
    return false;
  }
  pickup->SetupAbility(pType);
  controller.hasPickups = true;
  controller.pooledItems.emplace_back(pickup);
  return true;
}

// Works in two passes because a tile's neighbour may come later in waterPos: all tiles must be in
// the set before any side is tested. A lone tile gets four edges, while two tiles side by side get
// six, none on the side they share.
void StageTextures::SetupWaterEdges(const Stage& controller) {
  ObstacleManager* obstacles = ObstacleManager::Instance();
  if (!obstacles || controller.waterPos.empty()) return;
  // The water tiles by their rounded (x, z), packed into one key.
  auto key = [](long long x, long long z) { return (x << 32) ^ (z & 0xffffffffLL); };
  // Rounding to whole cells lets neighbours be found by exact match despite small float
  // differences. The key masks z to its low 32 bits, so a negative z does not spill into the half
  // that holds x.
  std::unordered_set<long long> water;
  water.reserve(controller.waterPos.size());
  for (const engine::Vector3& w : controller.waterPos)
    water.insert(key(engine::Mathf::RoundToInt(w.x), engine::Mathf::RoundToInt(w.z)));
  for (const engine::Vector3& w : controller.waterPos) {
    const long long x = engine::Mathf::RoundToInt(w.x), z = engine::Mathf::RoundToInt(w.z);
    // A side without water gets an edge, turned to face it: ahead, left, right, behind.
    const std::pair<long long, float> sides[] = {
        {key(x, z + 1), 180.f}, {key(x - 1, z), 90.f}, {key(x + 1, z), -90.f}, {key(x, z - 1), 0.f}};
    for (const auto& [neighbour, yaw] : sides)
      if (!water.contains(neighbour))
        obstacles->OnShowPoolItem(ObstacleType::Water_edge, w, engine::Quaternion::Euler(0.f, yaw, 0.f));
  }
}

// Turns each group of saw positions into one saw placed at their average. Points at x 2, 3 and 4
// in row z 5 give a centre of x 3, z 5 and a length of 3.
void StageTextures::SetupSaws(const std::vector<engine::Vector3>& sawPos, Stage& controller) {
  if (sawPos.empty()) return;
  DynamicObstacleManager* hazards = DynamicObstacleManager::Instance();
  if (!hazards) {
    engine::Debug::LogError("StageTextures: no hazard manager; the saw rails of \"" + controller.name + "\" are skipped");
    return;
  }
  for (const Saw::SawData& chain : SawChains::Group(sawPos)) {
    engine::Vector3 centre = engine::Vector3::zero();
    for (const engine::Vector3& p : chain.points) centre += p;
    centre /= static_cast<float>(chain.points.size());
    hazards->SpawnSaw(controller, sawColor, centre, static_cast<int>(chain.points.size()),
                      chain.direction == SawDirection::horizontal);
  }
}

// Picks among the enemy types that share a flag with the difficulty. It draws from engine::Random
// and not from this class's Random(), so choosing enemies does not shift the sequence of stage
// images.
engine::Color32 StageTextures::GetRandomEnemyType(EnemyDifficulty eDifficulty) const {
  std::vector<engine::Color32> candidates;
  candidates.reserve(24);
  if (EnemiesManager* enemies = EnemiesManager::Instance())
    for (const auto& data : enemies->enemyData) {
      if (!data || !HasFlags(data->difficulty, eDifficulty)) continue;
      // Counts how often this colour is already in the list and adds it only while that is below
      // maxCount. Several entries with one colour thus raise its chance up to that limit: listed
      // twice beside a single other colour, it fills two of three places.
      const auto same = std::count(candidates.begin(), candidates.end(), data->spawnColor);
      if (same < data->maxCount) candidates.push_back(data->spawnColor);
    }
  if (candidates.empty()) {
    engine::Debug::LogError("could not add any candidate, all limits exceeded!");
    return {0, 0, 0, 0};
  }
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}
