#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "game/data/EquipType.h"

namespace engine {
class Shader;
}

// The game's fixed numbers: physics layers and masks, the player's base values, the revive and
// energy rules, the backend version and the equipment slots.
class Const {
 public:
  static constexpr float PLAYER_AIM_MAX_DIST = 50.f;
  static constexpr int PLAYER_BASE_HP = 600;
  static constexpr int PLAYER_BASE_DAMAGE = 150;
  static constexpr float REVIVE_POPUP_DURATION = 5.f;
  static constexpr int REVIVE_CHANCES = 1;
  static constexpr int REVIVE_COST_IN_HC = 30;
  static constexpr int ENERGY_PLAY_COST = 5;

  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_SOLDIER = 9;
  static constexpr int LAYER_PLAYER = 10;
  static constexpr int LAYER_DESTRUCTIBLE = 11;
  static constexpr int LAYER_GRENADE = 12;
  static constexpr int LAYER_FLOOR = 16;
  static constexpr int LAYER_HELPERS = 17;
  static constexpr int LAYER_OBSTACLE = 18;
  static constexpr int LAYER_TEMPCAST = 19;
  static constexpr int LAYER_STAGEEXIT = 20;
  static constexpr int LAYER_TURRET = 21;
  static constexpr int LAYER_BULLET = 22;
  static constexpr int LAYER_BULLET_PLAYER = 23;
  static constexpr int LAYER_OBSTACLE_WATER = 24;
  static constexpr int LAYER_XP_DROP = 25;
  static constexpr int LAYER_OBSTACLE_SPIKES = 26;
  static constexpr int LAYER_MINE = 27;
  static constexpr int LAYER_MELEE = 28;

  static constexpr int MASK_DEFAULT = 1 << LAYER_DEFAULT;
  static constexpr int MASK_SOLDIER = 1 << LAYER_SOLDIER;
  static constexpr int MASK_PLAYER = 1 << LAYER_PLAYER;
  static constexpr int MASK_DESTRUCTIBLE = 1 << LAYER_DESTRUCTIBLE;
  static constexpr int MASK_GRENADE = 1 << LAYER_GRENADE;
  static constexpr int MASK_FLOOR = 1 << LAYER_FLOOR;
  static constexpr int MASK_HELPERS = 1 << LAYER_HELPERS;
  static constexpr int MASK_OBSTACLE = 1 << LAYER_OBSTACLE;
  static constexpr int MASK_TEMPCAST = 1 << LAYER_TEMPCAST;
  static constexpr int MASK_STAGEEXIT = 1 << LAYER_STAGEEXIT;
  static constexpr int MASK_TURRET = 1 << LAYER_TURRET;
  static constexpr int MASK_BULLET = 1 << LAYER_BULLET;
  static constexpr int MASK_BULLET_PLAYER = 1 << LAYER_BULLET_PLAYER;
  static constexpr int MASK_OBSTACLE_WATER = 1 << LAYER_OBSTACLE_WATER;
  static constexpr int MASK_XP_DROP = 1 << LAYER_XP_DROP;
  static constexpr int MASK_OBSTACLE_SPIKES = 1 << LAYER_OBSTACLE_SPIKES;
  static constexpr int MASK_MINE = 1 << LAYER_MINE;
  static constexpr int MASK_MELEE = 1 << LAYER_MELEE;
  // What the player's bullets and melee can hit.
  static constexpr int MASK_ENEMIES = MASK_DEFAULT | MASK_SOLDIER | MASK_DESTRUCTIBLE | MASK_TURRET | MASK_MELEE;

  // The developer panel's switch: the mech takes no damage.
  static inline bool godMode = false;
  static inline float ABILITY_INVINCIBLE_WAITTIME = 10.f;
  // Selects the title-data keys ("_1") and the catalog version ("All_1").
  static inline int backendVersion = 1;
  // The app's own version, compared with the title data's forced-update value.
  static inline int forceUpdateVersion = 1;
  // The kind of each of the six equipment slots (index = slot of the equipped items).
  static inline const std::array<EquipType, 6> equipmentSlotType = {EquipType::Weapon, EquipType::Armor,
                                                                    EquipType::Tech,   EquipType::Tech,
                                                                    EquipType::Drone,  EquipType::Drone};

  // The secret mixed into the "gameOver" request hash, shared with the backend's scripts: a
  // setting, read once from SecuritySettingsFile(). Empty (with a logged error) when the file is
  // missing or does not hold a text of exactly 20 printable characters. Never log it.
  static const std::string& securitySalt();
  static constexpr std::size_t kSecuritySaltLength = 20;
  // <content>/backend/security.json: {"securitySalt": "<20 characters>"}; the content folder is
  // $VANTORRA_CONTENT when set, else the build's content folder.
  static std::filesystem::path SecuritySettingsFile();
  // Reads the salt from `file` (tests); false, with a logged error and an empty salt, on failure.
  static bool LoadSecuritySalt(const std::filesystem::path& file);

  // The mech's hit points when no profile is loaded.
  static int PLAYER_MAX_HP() { return PLAYER_BASE_HP; }
  // The application's package identifier.
  static std::string Google_ID();
  // The store page that the new-version screen opens.
  static std::string RateLinkAndroid();
  static inline std::string Apple_ID = "6475210843";
  static inline std::string RateLinkiOSPrefix = "https://apps.apple.com/app/id";
  // The iOS store's page of the app: RateLinkiOSPrefix followed by Apple_ID.
  static std::string RateLinkiOS();
  // The world-bend kit's additive particle shader, looked up by name on first use and cached.
  static engine::Shader* damageShader();
  static inline const char* damageShaderName = "WorldBend/Particles Additive";
};
