/*
 * Loads the real data assets through engine::Resources and checks them as whole sets: spawn
 * colours may not collide, the expected names and kinds must all be present, and numbers must fit
 * the order the game reads them in. Each test starts from a reset engine and a default resource
 * root, then loads through LoadAllClean or LoadClean, which also fail the test when loading logs a
 * warning. A new enemy, hazard, sound or track asset can therefore fail a test here until its
 * colour, name or type fits the sets listed below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/AbilityData.h"
#include "game/data/ColorsData.h"
#include "game/data/EnemyData.h"
#include "game/data/GameData.h"
#include "game/data/ObstacleData.h"
#include "game/data/SpritesData.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/SoundData.h"
#include "game/foundation/TrackData.h"
#include "game/stage/StageLegend.h"

// The game's own content (content/resources) loads whole and fits the rules the game's code
// relies on.
namespace {

using engine::Color32;
using engine::LogLevel;

// The stage images' legend colours, which no asset colour may take.
const std::map<std::string, Color32> kLegend = {
    {"ground", StageLegend::ground}, {"obstacle", StageLegend::obstacle},       {"water", StageLegend::water},
    {"exit", StageLegend::exit},     {"randomEnemy", StageLegend::randomEnemy}, {"randomPickup", StageLegend::randomPickup},
    {"arcade", StageLegend::arcade}, {"saw", StageLegend::saw},
};

// Packs the channels as r, g, b, a from the top byte down, so (1, 2, 3, 4) gives 0x01020304 and
// different colours give different keys. Red is widened first because a value of 128 or more
// shifted by 24 would not fit a signed int.
std::uint32_t Key(Color32 c) { return (std::uint32_t(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a; }

class ContentTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Resources::SetRoot({});
  }
  void TearDown() override { engine::Engine::Reset(); }

  template <class T>
  std::vector<T*> LoadAllClean(const char* folder) {
    // The capture has to exist before the load, since it can count only what is logged while it is
    // alive.
    engine::LogCapture log;
    auto assets = engine::Resources::LoadAll<T>(folder);
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a function
    // that returns the assets cannot do.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << folder;
    return assets;
  }
  template <class T>
  T* LoadClean(const char* path) {
    engine::LogCapture log;
    T* asset = engine::Resources::Load<T>(path);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << path;
    // A null asset fails the test here but is still returned, so a caller that dereferences the
    // result must stop on null itself.
    EXPECT_NE(asset, nullptr) << path;
    return asset;
  }
};

TEST_F(ContentTest, SpawnColoursAreOpaqueDistinctAndNotLegendColours) {
  const auto enemies = LoadAllClean<EnemyData>("Enemies");
  const auto hazards = LoadAllClean<ObstacleData>("DynamicObstacles");
  const auto abilities = LoadAllClean<AbilityData>("Abilities");
  std::map<std::uint32_t, std::string> owners;
  // The legend goes in first, so an asset that takes one of its colours fails its own claim with
  // the legend entry named in the message.
  for (const auto& [name, colour] : kLegend) owners[Key(colour)] = "legend " + name;
  // Takes a colour for one owner. All asset kinds share the one map, so an enemy and an ability
  // may not have the same colour either.
  auto claim = [&owners](Color32 colour, const std::string& who) {
    EXPECT_EQ(colour.a, 255) << who;
    // When the key is taken, emplace changes nothing and returns the existing entry, so the
    // message can name both the newcomer and the first owner.
    auto [it, fresh] = owners.emplace(Key(colour), who);
    EXPECT_TRUE(fresh) << who << " has the colour of " << it->second;
  };
  for (const EnemyData* e : enemies) claim(e->spawnColor, "enemy " + e->name());
  for (const AbilityData* a : abilities) claim(a->spawnColor, "ability " + a->name());
  // The loop checks the saw only if it meets one; this flag turns a missing or renamed saw asset
  // into a failure.
  bool sawFound = false;
  for (const ObstacleData* h : hazards) {
    // The saw is placed by the legend's saw colour, which the builder matches before the hazards.
    if (h->name() == "Saw") {
      sawFound = true;
      // The saw must equal the legend colour and is not claimed: its key already belongs to
      // "legend saw", so a claim would fail.
      EXPECT_EQ(h->spawnColor, kLegend.at("saw"));
    } else {
      claim(h->spawnColor, "hazard " + h->name());
    }
  }
  EXPECT_TRUE(sawFound);
}

TEST_F(ContentTest, TwelveEnemyKindsCoverEveryRandomDifficulty) {
  const auto enemies = LoadAllClean<EnemyData>("Enemies");
  // Twelve kinds; the soldier comes as rifleman, flamethrower, grenadier and brawler.
  std::set<std::string> templates;
  for (const EnemyData* e : enemies) templates.insert(e->prefab);
  // Fifteen prefabs for twelve kinds: eleven kinds with one prefab each, and the soldier with
  // four.
  EXPECT_EQ(templates, (std::set<std::string>{"_Enemy_BallMecha", "_Enemy_Bee", "_Enemy_Bomber", "_Enemy_Drone",
                                              "_Enemy_FlyingMelee", "_Enemy_Jumper", "_Enemy_Mecha", "_Enemy_Melee",
                                              "_Enemy_Soldier", "_Enemy_SoldierFlamer", "_Enemy_SoldierGrenade",
                                              "_Enemy_SoldierMelee", "_Enemy_Splitter", "_Enemy_Turret",
                                              "_Enemy_TurretRadar"}));
  // The set drops duplicates, so equal sizes mean that no two enemy assets share a prefab.
  EXPECT_EQ(enemies.size(), templates.size());
  for (EnemyDifficulty d : {EnemyDifficulty::Easy, EnemyDifficulty::Medium, EnemyDifficulty::Hard}) {
    // One enemy per difficulty is enough, but it must both carry the flag and have a maxCount of
    // at least 1; either alone does not count.
    const bool drawn = std::any_of(enemies.begin(), enemies.end(),
                                   [d](const EnemyData* e) { return HasFlags(e->difficulty, d) && e->maxCount >= 1; });
    EXPECT_TRUE(drawn) << EnumText::Name(d);
  }
  int bosses = 0;
  for (const EnemyData* e : enemies) {
    SCOPED_TRACE(e->name());
    EXPECT_GT(e->HP, 0);
    EXPECT_FALSE(e->prefab.empty());
    EXPECT_FALSE(e->hpPerLevel.empty());
    // Equal neighbours pass and a drop fails: 1, 1, 1.25 is fine, 1, 1.25, 1 is not. An empty list
    // would count as sorted, hence the check before it.
    EXPECT_TRUE(std::is_sorted(e->hpPerLevel.begin(), e->hpPerLevel.end()));
    // In these pairs x is the lower end and y the upper; equal ends are allowed and give a fixed
    // duration.
    EXPECT_LE(e->idleDurationTime.x, e->idleDurationTime.y);
    EXPECT_LE(e->attackDurationRange.x, e->attackDurationRange.y);
    EXPECT_LE(e->runDurationTime.x, e->runDurationTime.y);
    if (e->type == EnemyType::Boss) {
      ++bosses;
      EXPECT_EQ(static_cast<int>(e->difficulty), 0);  // never drawn for a random-enemy pixel
      EXPECT_FALSE(e->bossName.empty());
    }
    // The bullet type decides which damage counts: an enemy with a bullet needs damage above 0,
    // one without needs meleeDamage above 0.
    const bool armed = e->bulletType != BulletType::None;
    EXPECT_TRUE(armed ? e->damage > 0 : e->meleeDamage > 0);
  }
  EXPECT_EQ(bosses, 4);
}

TEST_F(ContentTest, HazardsAndAbilitiesCoverTheirKindsAndEffects) {
  std::set<std::string> hazards;
  for (const ObstacleData* h : LoadAllClean<ObstacleData>("DynamicObstacles")) hazards.insert(h->name());
  EXPECT_EQ(hazards, (std::set<std::string>{"Cannon", "Crate", "Destructible", "Laser", "Mine", "Saw", "Spikes"}));

  const auto abilities = LoadAllClean<AbilityData>("Abilities");
  std::set<std::string> effects;
  int heals = 0, healStage = 0;
  for (const AbilityData* a : abilities) {
    SCOPED_TRACE(a->name());
    EXPECT_GT(a->weight, 0.f);
    EXPECT_FALSE(a->abilityName.empty());
    // Going through the JSON export lets the loop see each exported stat by name without listing
    // the fields here.
    const nlohmann::json stats = a->stats.ToJson();
    // A zero or false stat means the ability leaves that effect alone. Both comparisons are needed
    // because a JSON boolean never equals a number: 0.0 is stopped by the first, false by the
    // second, and 0.3 passes both.
    for (const auto& [key, value] : stats.items())
      if (value != 0 && value != false) effects.insert(key);
    // A true comparison adds 1, so this counts the abilities that heal at once.
    heals += a->stats.hpRestoreHeal > 0.f;
    healStage += a->showInHealStage;
    // An ability that makes shots pierce, ricochet or bounce has to pay for it with a negative
    // attackDamage.
    if (a->stats.piercing || a->stats.ricochet || a->stats.bouncyWall) {
      EXPECT_LT(a->stats.attackDamage, 0.f);
    }
  }
  EXPECT_EQ(heals, 1);
  EXPECT_GE(healStage, 1);
  // Each effect needs at least one ability that uses it. An effect missing from this list does not
  // fail the test, so a new stat has to be added here by hand.
  for (const char* effect : {"hpMax", "hpRestoreHeal", "hpRestoreHealExtra", "hpRestoreKill", "critChance",
                             "invincibleTime", "freezeTime", "attackDamage", "attackDamageLowHP", "attackSpeed",
                             "criticalDamage", "xp", "speed", "piercing", "ricochet", "bouncyWall", "multiShot",
                             "diagonalShot", "frontShot"})
    EXPECT_TRUE(effects.contains(effect)) << effect;
}

TEST_F(ContentTest, GameDataAndColours) {
  const GameData* data = LoadClean<GameData>("GameData");
  ASSERT_NE(data, nullptr);
  EXPECT_GE(data->XPLevels.size(), 15u);
  // The search stops at the first level that is not above the one before it, so reaching the end
  // means a strict rise: 100, 250, 250 would stop at the first 250.
  EXPECT_TRUE(std::adjacent_find(data->XPLevels.begin(), data->XPLevels.end(), std::greater_equal<>()) ==
              data->XPLevels.end());
  EXPECT_GT(data->XPLevels.front(), 0.f);
  // The class defaults, apart from the two values that only the editor sets.
  GameData defaults;
  // Copying these two fields from the asset makes them equal by construction, so the comparison
  // below speaks only for the other exported fields.
  defaults.XPLevels = data->XPLevels;
  defaults.pushBackLerpType = data->pushBackLerpType;
  EXPECT_EQ(data->ToJson(), defaults.ToJson());

  const ColorsData* colours = LoadClean<ColorsData>("ColorsData");
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->rarityColors.size(), 6u);
  const ColorsData defaultColours;
  // Compares a lookup in the loaded asset with a field of a default object, so it fails both when
  // GetColor picks the wrong field and when the asset's colour departs from the class default.
  EXPECT_EQ(colours->GetColor(ColorType::IconHC), defaultColours.iconHC);
  EXPECT_EQ(colours->GetColor(ColorType::ButtonEquip), defaultColours.btnEquip);
  EXPECT_NE(LoadClean<SpritesData>("SpritesData"), nullptr);
}

TEST_F(ContentTest, EveryEffectAndTrackHasItsDataAndClip) {
  std::set<Sfx> effects;
  for (const SoundData* s : LoadAllClean<SoundData>("Sfx")) {
    EXPECT_TRUE(s->clip) << s->name();
    // insert reports false for a type already seen, so two sounds for one effect fail here.
    EXPECT_TRUE(effects.insert(s->type).second) << s->name();
    EXPECT_GE(s->randomPitch, 0.f);
  }
  // Walks the enum itself, so a newly added effect fails until it has a sound asset. None is left
  // out and must have no asset at all.
  for (const auto& [member, name] : EnumNames(Sfx{}))
    if (member != Sfx::None) {
      EXPECT_TRUE(effects.contains(member)) << name;
    }
  EXPECT_FALSE(effects.contains(Sfx::None));

  std::set<TrackType> tracks;
  for (const TrackData* t : LoadAllClean<TrackData>("MusicTracks")) {
    EXPECT_TRUE(t->clip) << t->name();
    // Unlike the sounds, several tracks may share a type; the comparison below only asks that
    // these four types occur and no other does.
    tracks.insert(t->type);
  }
  EXPECT_EQ(tracks, (std::set<TrackType>{TrackType::Home, TrackType::Game, TrackType::GameOver, TrackType::Boss}));

  const engine::AudioMixer* mixer = LoadClean<engine::AudioMixer>("AudioMixers/MasterMixer");
  ASSERT_NE(mixer, nullptr);
  EXPECT_TRUE(mixer->HasParameter("musicVol"));
  EXPECT_TRUE(mixer->HasParameter("sfxVol"));
}

}  // namespace
