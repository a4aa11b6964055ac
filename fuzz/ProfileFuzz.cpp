// The profile reply of "getAllUserData" through PlayerProfile::SetData, then the derived stats and
// badges over the project's title data and catalog.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameContent.h"
#include "game/data/Catalog.h"
#include "game/data/CatalogItem.h"
#include "game/data/Enums.h"
#include "game/data/PlayerProfile.h"
#include "game/data/PlayerProfileStats.h"
#include "game/data/TitleData.h"
#include "game/data/TitleDataFiles.h"
#include "game/online/json/PlayerProfile.h"

namespace {

// A file that cannot be opened gives an empty text, not an exception, so a missing catalog shows
// up only at the check on SetCatalog.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tables the stats read (the chapters are not needed), and the catalog.
void LoadTablesAndCatalog() {
  // The static's initializer runs once per process. Later inputs reuse the same tables and
  // catalog, and only the profile changes between them.
  static const bool loaded = [] {
    fuzz::LoadGameContent();
    engine::PlayerPrefs::ResetForTests(fuzz::ScratchFolder("profile"));
    const auto entries = TitleDataFiles::Load(fuzz::ContentFolder() / "backend" / "titledata");
    fuzz::Require(entries.has_value(), "the content's title data does not load");
    for (const auto& entry : *entries) {
      // Two entries are passed over: the one under kFirstKey and "chapters_1". The others go to
      // ProcessData one by one.
      if (entry.first != TitleDataFiles::kFirstKey && entry.first != "chapters_1") TitleData::ProcessData(entry, false);
    }
    // The tables were filled through ProcessData directly, so the loaded flag is set by hand here.
    TitleData::loaded = true;
    Catalog* catalog = engine::GameObject::Create("Catalog")->AddComponent<Catalog>();
    std::vector<std::string> productIds;
    const auto items = CatalogItem::ListFromText(ReadFile(fuzz::ContentFolder() / "backend" / "catalog_All_1.json"));
    fuzz::Require(catalog->SetCatalog(items, productIds), "the content's catalog does not load");
    return true;
  }();
  (void)loaded;
}

// The results are thrown away: the point is that each getter copes with whatever profile was just
// set. A crash or an escaping exception ends the process and so reports the input.
void ReadProfile() {
  (void)PlayerProfile::level();
  for (int type = -1; type <= static_cast<int>(EquipType::Blueprint); ++type) {
    (void)PlayerProfile::GetBlueprint(static_cast<EquipType>(type));
  }
  // The walk starts at -1 and goes one past Initial_Powerup, so both lookups also meet the numbers
  // at and beyond the ends.
  for (int type = -1; type <= static_cast<int>(SkillType::Initial_Powerup) + 1; ++type) {
    (void)PlayerProfile::GetSkillLevel(static_cast<SkillType>(type));
    (void)PlayerProfile::GetSkillValue(static_cast<SkillType>(type));
  }
  (void)PlayerProfile::GetTotalSkills();
  (void)PlayerProfile::currentChapter();
  // These per-item calls run only when the input's profile brought items, unlike the totals below,
  // which also run over an empty list.
  for (const auto& item : PlayerProfile::items) {
    (void)PlayerProfile::IsItemEquipped(item.instanceId);
    (void)PlayerProfileStats::CanUpgrade(item);
  }
  (void)PlayerProfileStats::GetPlayerHP();
  (void)PlayerProfileStats::GetPlayerDamage();
  (void)PlayerProfileStats::GetPlayerEquippedArmor();
  (void)PlayerProfileStats::GetTechDamageBonus();
  (void)PlayerProfileStats::GetPlayerDamageBonus();
  (void)PlayerProfileStats::GetPlayerFirerateBonus();
  (void)PlayerProfileStats::CanFuseItems();
  (void)PlayerProfileStats::HasNewItem();
  (void)PlayerProfileStats::CanBuySkill();
  (void)PlayerProfileStats::CanUpgrade();
  (void)PlayerProfileStats::CanOpenCrate();
  (void)PlayerProfileStats::AreCrateUnlocked();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  LoadTablesAndCatalog();
  Ferrovane::Json::PlayerProfile profile;
  // Only WireError counts as a proper refusal. Another exception type leaves the function and
  // stops the fuzzer.
  try {
    profile = Ferrovane::Json::Parse<Ferrovane::Json::PlayerProfile>(fuzz::Text(data, size));
  } catch (const Ferrovane::Json::WireError&) {
    return 0;
  }
  // SetData writes PlayerProfile's static state, which ReadProfile then reads, so this order
  // matters.
  PlayerProfile::SetData(profile);
  fuzz::Require(PlayerProfile::loaded, "a parsed profile did not load");
  ReadProfile();
  return 0;
}
