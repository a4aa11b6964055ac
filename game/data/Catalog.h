#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Task.h"
#include "game/data/CatalogItem.h"
#include "game/data/EquipType.h"
#include "game/foundation/EssentialSingleton.h"

// The backend's item catalog as the game uses it: the SC packs (sold for HC), the HC packs (sold
// through the platform store) and the equipment definitions by catalog item id. A persistent service
// placed in the start scene; the catalog is fetched once per start, after login and profile.
class Catalog : public EssentialSingleton<Catalog> {
 public:
  struct CurrencyPack {
    int price = 0;   // SC pack: HC; HC pack: the real-money price ("RM")
    int amount = 0;  // SC or HC received
    std::string id;  // catalog item id; for an HC pack also the store's product id

    bool operator==(const CurrencyPack&) const = default;
  };

  // What every equipment record has. The arrays are indexed by rarity: the item's stat is
  // stat_base[r] + stat_per_level[r] * level, and it can be upgraded while level + 1 < max_level[r].
  struct ItemData {
    EquipType type = EquipType::None;
    std::vector<int> max_level;
    std::vector<int> stat_base;
    std::vector<int> stat_per_level;
    std::string name;  // the catalog's display name

    // Whether every array has an entry for `rarity`.
    bool HasRarity(int rarity) const;
    // The stat of an item of this kind; nullopt when the rarity is outside the arrays or the level
    // outside 0..max_level[rarity] - 1.
    std::optional<int> GetStat(int rarity, int level) const;

    bool operator==(const ItemData&) const = default;
  };

  struct WeaponData : ItemData {
    float attack_bonus = 0.0f;
    float firerate_bonus = 0.0f;

    WeaponData() { type = EquipType::Weapon; }
    // Throws Ferrovane::Json::WireError when the custom data does not fit.
    WeaponData(std::string displayName, std::string_view customData);
    bool operator==(const WeaponData&) const = default;
  };

  struct ArmorData : ItemData {
    float damage_resistance = 0.0f;
    float projectile_resistance = 0.0f;
    float melee_resistance = 0.0f;
    float explosion_resistance = 0.0f;

    // The empty record (no item): every value 0, no arrays.
    ArmorData() { type = EquipType::Armor; }
    ArmorData(std::string displayName, std::string_view customData);
    bool operator==(const ArmorData&) const = default;
  };

  struct TechData : ItemData {
    // The kind of enemy against which a tech adds damage.
    enum class AttackTypeBonus { melee = 0, range = 1, air = 2, ground = 3 };

    AttackTypeBonus attackTypeBonus = AttackTypeBonus::melee;

    TechData() { type = EquipType::Tech; }
    // The custom data's attack_type_bonus must name a member exactly, else WireError.
    TechData(std::string displayName, std::string_view customData);
    bool operator==(const TechData&) const = default;
  };

  struct DroneData : ItemData {
    DroneData() { type = EquipType::Drone; }
    DroneData(std::string displayName, std::string_view customData);
    bool operator==(const DroneData&) const = default;
  };

  using Item = std::variant<WeaponData, ArmorData, TechData, DroneData>;

  // The catalog has been fetched and parsed.
  static inline bool loaded = false;
  // The catalog version asked for: "All_" followed by Const::backendVersion.
  static inline std::string catalogVersion;
  static std::string CurrentVersion();

  // Ascending by amount.
  std::vector<CurrencyPack> scPacks;
  std::vector<CurrencyPack> hcPacks;

  Catalog();

  void Awake() override;
  // Starts the load: once the client is logged in and the profile loaded, the catalog is fetched,
  // in at most five tries two seconds apart.
  void Start() override;

  // The HC pack ids of the last load, in catalog order: the store's products.
  std::vector<std::string> storeProductIds;

  // Rebuilds the packs and the equipment from the backend's catalog, in catalog order, and marks
  // the catalog loaded. `storeProductIds` receives the HC pack ids in catalog order. A pack without
  // its price or amount, or equipment whose custom data does not parse, fails the whole catalog:
  // false with a logged error, everything left empty and `loaded` false.
  bool SetCatalog(const std::vector<CatalogItem>& catalog, std::vector<std::string>& storeProductIds);

  // The entry of a catalog item id; null (and a logged error) for an unknown id.
  const ItemData* GetItem(std::string_view id) const;
  // The entry as one record kind; null (and a logged error) for an unknown id or another kind.
  template <class T>
  const T* GetItem(std::string_view id) const {
    const Item* item = Find(id);
    if (!item) return nullptr;
    const T* typed = std::get_if<T>(item);
    if (!typed) LogWrongKind(id);
    return typed;
  }
  // The catalog item ids of the equipment, in catalog order.
  const std::vector<std::string>& itemIds() const { return ids_; }

  // The SC packs as this player sees them: each amount times 60 times the Benefits skill stat
  // (without the skill, the level-0 stat minus 1). A factor below 0 (no Benefits table) is logged
  // and taken as 0.
  std::vector<CurrencyPack> GetUserSCPack() const;
  // The HC price of an amount of SC at the player's SC packs; nullopt (logged) with no usable pack.
  std::optional<int> ConvertSCtoHC(int amount) const;
  // The same over given packs, ascending by amount: along the line through the first pack whose
  // amount reaches `amount` and the next pack, beyond the last pack in proportion to it; never
  // below 1. Packs with no positive amount are left out, and of neighbours with equal amounts the
  // line goes on to the next larger one.
  static std::optional<int> ConvertSCtoHC(const std::vector<CurrencyPack>& packs, int amount);
  // A random catalog item id that does not contain "drone"; nullopt (logged) when there is none.
  std::optional<std::string> GetRandomItemId() const;

 protected:
  void DestroyBehaviour() override;

 private:
  engine::Task<void> Load();
  const Item* Find(std::string_view id) const;
  static void LogWrongKind(std::string_view id);
  void Clear();
  void AddItem(const CatalogItem& item);

  std::vector<Item> entries_;  // parallel to ids_
  std::vector<std::string> ids_;
  std::unordered_map<std::string, std::size_t> index_;
};

constexpr std::array<std::pair<Catalog::TechData::AttackTypeBonus, std::string_view>, 4> EnumNames(
    Catalog::TechData::AttackTypeBonus) {
  using Bonus = Catalog::TechData::AttackTypeBonus;
  return {{{Bonus::melee, "melee"}, {Bonus::range, "range"}, {Bonus::air, "air"}, {Bonus::ground, "ground"}}};
}
