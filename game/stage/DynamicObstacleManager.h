#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "game/data/ObstacleData.h"
#include "game/foundation/AutoPool.h"

class Saw;
class Stage;

// The hazard kinds of the run scene: one growable pool per kind, keyed by the kind's spawn colour.
class DynamicObstacleManager : public engine::Behaviour {
 public:
  static DynamicObstacleManager* Instance() { return instance_.get(); }

  // The asset manager's hazard data when the builder left it empty.
  std::vector<std::shared_ptr<ObstacleData>> obstacleData;
  std::map<std::uint32_t, std::unique_ptr<AutoPool>> pools;  // by packed spawn colour

  // Builds a pool per kind. Refused with a logged error: a second kind of the same colour, a
  // colour of the stage legend other than the saw's, a template without a hazard, data the kind
  // cannot work with.
  void LoadAssets();
  void HideAll();

  // The kind's item shown at pos with no rotation, and whether it wants a wall block under it;
  // null (and false) when no kind has the colour.
  PoolItem* SpawnObstacle(engine::Color32 obstacleType, engine::Vector3 pos, bool& shouldSpawnObstacle);
  // A saw rail of `tiles` tiles centred at `centre`, turned 0° when horizontal and 90° otherwise,
  // recorded in its stage like the other hazards. Null, with a logged error, when the kind of
  // `sawColor` is missing or is not a saw: the rail is skipped.
  Saw* SpawnSaw(Stage& stage, engine::Color32 sawColor, engine::Vector3 centre, int tiles, bool horizontal);
  std::shared_ptr<ObstacleData> GetEnemyData(engine::Color32 color) const;

  static std::uint32_t Key(engine::Color32 c);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool Refused(const ObstacleData& data) const;
  std::unique_ptr<AutoPool> MakePool(const std::shared_ptr<ObstacleData>& data);

  static inline engine::Ref<DynamicObstacleManager> instance_;
  std::map<std::uint32_t, std::shared_ptr<ObstacleData>> loaded_;  // the data each pool serves
};
