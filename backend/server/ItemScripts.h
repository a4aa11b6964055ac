#pragma once

#include "backend/server/ScriptRegistry.h"

namespace backend::server {

// The owned items: "upgradeItem" (one level for the title data's SC and blueprint cost, up to the
// catalog's max_level of its rarity), "equipItems" (the equipped list, owned items only) and
// "fuseItems" (three items of one id and rarity become one of the next rarity).
class ItemScripts {
 public:
  static constexpr int kTopRarity = 5;  // "Legendary": not fused further
  static constexpr std::size_t kSlots = 6;

  static void Register(ScriptRegistry& scripts);

  static ScriptReply UpgradeItem(ScriptContext& ctx);
  static ScriptReply EquipItems(ScriptContext& ctx);
  static ScriptReply FuseItems(ScriptContext& ctx);
};

}  // namespace backend::server
