/*
 * Runs the upgradeItem, equipItems and fuseItems scripts and checks both their replies and the
 * profile stored afterwards. Each test writes a known inventory with Own, which goes through the
 * testSetProfile script, calls the script under test with Run and reads the outcome back with
 * Profile. Refusals take two forms: ordinary replies with success false or an error field, which
 * must leave the compared data unchanged, and a ScriptRequestError for arguments of the wrong
 * shape. The refusal tables rely on the state left by the calls before them, so the order within a
 * test matters.
 */
#include <gtest/gtest.h>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {


// Builds the complete stored form of an item, so a test can compare stored items by equality; an
// extra or missing field fails it too.
nlohmann::json Rifle(const std::string& instanceId, int rarity, int level) {
  return {{"type", "weapon"}, {"rarity", rarity}, {"level", level}, {"id", "weapon_test_rifle"}, {"instanceId", instanceId}};
}

// The fixture's rifle has 10 levels; going from level L costs upgradeData's scCost[L] SC (100,
// 150, ...) and bpCost[L] weapon blueprints (1, 2, 2, ...).
class ItemScriptsTest : public ScriptedProfileTest {
 protected:
  // Sets items and slots in one script call. By default all six slots are empty, which the profile
  // stores as empty strings. Fields that are not passed keep their values, so a later
  // testSetProfile can change blueprints or SC alone.
  void Own(nlohmann::json items, nlohmann::json equipped = {"", "", "", "", "", ""}) {
    Run("testSetProfile", {{"items", std::move(items)}, {"equippedItems", std::move(equipped)}});
  }
};

TEST_F(ItemScriptsTest, UpgradeItemRaisesALevelForSCAndBlueprints) {
  Own({Rifle("r1", 0, 0), Rifle("r2", 0, 8)});
  Run("testSetProfile", {{"blueprints", {{"weapon", 3}, {"armor", 9}, {"tech", 0}, {"drone", 0}}}});
  const auto first = Run("upgradeItem", {{"instanceId", "r1"}});
  EXPECT_EQ(first["success"], true);
  EXPECT_EQ(first["instanceId"], "r1");
  EXPECT_EQ(first["itemId"], "weapon_test_rifle");
  EXPECT_EQ(first["itemClass"], "weapon");
  EXPECT_EQ(first["level"], 1);
  EXPECT_EQ(first["rarity"], 0);
  // The starting 4567 SC less scCost[0] = 100. Likewise bpCost[0] = 1 takes the weapon blueprints
  // from 3 to 2, while the armor count has to stay at 9.
  EXPECT_EQ(first["virtualCurrency"]["SC"], 4467);
  EXPECT_EQ(first["blueprints"], nlohmann::json({{"weapon", 2}, {"armor", 9}, {"tech", 0}, {"drone", 0}}));
  const auto stored = Profile();
  EXPECT_EQ(stored["items"][0], Rifle("r1", 0, 1));
  EXPECT_EQ(stored["SC"], 4467);
  EXPECT_EQ(stored["blueprints"]["weapon"], 2);

  // Levels run from 0 to 9, and r2 reaches 9 only through the upgrade below, so the loop over this
  // table has to come after it.
  const struct {
    const char* what;
    std::string instanceId;
  } refusals[] = {
      {"the last level (r2 reached 9 of 10 levels)", "r2"},
      {"not owned", "someone-elses"},
      {"SQL text", "r1' OR '1'='1"},
  };
  EXPECT_EQ(Run("upgradeItem", {{"instanceId", "r2"}})["success"], false);  // 5 blueprints needed, 2 owned
  Run("testSetProfile", {{"blueprints", {{"weapon", 5}}}});
  EXPECT_EQ(Run("upgradeItem", {{"instanceId", "r2"}})["level"], 9);
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    const auto before = Profile();
    const auto reply = Run("upgradeItem", {{"instanceId", r.instanceId}});
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["virtualCurrency"]["SC"], before["SC"]);
    EXPECT_EQ(Profile(), before);
  }
  Run("testSetProfile", {{"SC", 10}});
  EXPECT_EQ(Run("upgradeItem", {{"instanceId", "r1"}})["success"], false);  // 150 SC needed
  EXPECT_EQ(Profile()["items"][0]["level"], 1);
}

TEST_F(ItemScriptsTest, EquipItemsTakesOwnedItemsOnly) {
  Own({Rifle("r1", 0, 0), Rifle("r2", 1, 0)});
  // A request marks an empty slot with null, the profile with an empty string; reply and profile
  // are therefore compared with the converted list, not with this one.
  const nlohmann::json list = {"r1", nullptr, "r2", nullptr, nullptr, nullptr};
  const auto done = Run("equipItems", {{"equippedItems", list}});
  EXPECT_FALSE(done.contains("error"));
  const nlohmann::json stored = {"r1", "", "r2", "", "", ""};
  EXPECT_EQ(done["equippedItems"], stored);
  EXPECT_EQ(Profile()["equippedItems"], stored);

  const struct {
    const char* what;
    nlohmann::json list;
  } refusals[] = {
      {"not owned", {"r1", "stolen", nullptr, nullptr, nullptr, nullptr}},
      {"twice", {"r1", "r1", nullptr, nullptr, nullptr, nullptr}},
      {"too few slots", {"r1"}},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    // A refused list still gets a normal reply, which carries the error together with the
    // equipment left by the accepted call above.
    const auto reply = Run("equipItems", {{"equippedItems", r.list}});
    EXPECT_TRUE(reply.contains("error"));
    EXPECT_EQ(reply["equippedItems"], stored);
  }
  EXPECT_EQ(Profile()["equippedItems"], stored);
}

TEST_F(ItemScriptsTest, EquipItemsWithoutAListOfIdsIsAScriptRequestError) {
  Own({Rifle("r1", 0, 0)});
  const struct {
    const char* what;
    nlohmann::ordered_json args;
  } malformed[] = {
      {"missing", nlohmann::ordered_json::object()},
      {"null", {{"equippedItems", nullptr}}},
      {"not a list", {{"equippedItems", "r1"}}},
      {"an object", {{"equippedItems", {{"0", "r1"}}}}},
      {"a number in it", {{"equippedItems", {1, nullptr, nullptr, nullptr, nullptr, nullptr}}}},
  };
  for (const auto& m : malformed) {
    SCOPED_TRACE(m.what);
    // Arguments of the wrong type make the script call itself fail with HTTP 400, unlike a
    // well-formed list that is refused in the reply.
    const auto error = ScriptError(client(), "equipItems", m.args);
    EXPECT_EQ(error.code, static_cast<int>(backend::ErrorCode::ScriptRequestError));
    EXPECT_EQ(error.httpStatus, 400);
  }
  EXPECT_EQ(Profile()["equippedItems"], nlohmann::json({"", "", "", "", "", ""}));
}

TEST_F(ItemScriptsTest, FuseItemsMakesOneOfTheNextRarityFromThree) {
  // Three rifles of rarity 2 become one of rarity 3. The expected level 4 is that of "a", which is
  // both the first one listed and the highest of 4, 0 and 1. "b" and "c" are equipped and "d" is
  // not consumed, so slots 0 and 2 must empty while slot 3 stays.
  Own({Rifle("a", 2, 4), Rifle("b", 2, 0), Rifle("c", 2, 1), Rifle("d", 1, 0)}, {"b", "", "c", "d", "", ""});
  const auto reply = Run("fuseItems", {{"instanceIds", {"a", "b", "c"}}});
  EXPECT_EQ(reply["success"], true);
  EXPECT_EQ(reply["rarity"], 3);
  EXPECT_EQ(reply["level"], 4);
  EXPECT_EQ(reply["itemId"], "weapon_test_rifle");
  EXPECT_EQ(reply["revokedId"], nlohmann::json({"a", "b", "c"}));
  EXPECT_TRUE(reply["virtualCurrency"].is_object());
  const std::string fused = reply["instanceId"];
  const auto stored = Profile();
  // The survivor comes first and the fused item is appended, under the new id taken from the
  // reply.
  EXPECT_EQ(stored["items"], nlohmann::json({Rifle("d", 1, 0), Rifle(fused, 3, 4)}));
  // The consumed items' slots are emptied; the others keep their items.
  EXPECT_EQ(stored["equippedItems"], nlohmann::json({"", "", "", "d", "", ""}));
}

TEST_F(ItemScriptsTest, FuseItemsRefusesMismatchedOrMissingItems) {
  // All levels are 0, and a, b, x, y and z match within their groups, so each refused case breaks
  // one rule alone: "c" differs in rarity, and x, y, z have no higher rarity to go to.
  Own({Rifle("a", 2, 0), Rifle("b", 2, 0), Rifle("c", 1, 0), Rifle("x", 5, 0), Rifle("y", 5, 0), Rifle("z", 5, 0)});
  const struct {
    const char* what;
    nlohmann::json ids;
  } refusals[] = {
      {"another rarity", {"a", "b", "c"}},
      {"one item twice", {"a", "b", "a"}},
      {"two items", {"a", "b"}},
      {"not owned", {"a", "b", "q"}},
      {"the top rarity", {"x", "y", "z"}},
  };
  const auto before = Profile();
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    const auto reply = Run("fuseItems", {{"instanceIds", r.ids}});
    EXPECT_EQ(reply["success"], false);
    EXPECT_TRUE(reply["blueprints"].is_object());
  }
  EXPECT_EQ(Profile()["items"], before["items"]);
}

}  // namespace
}  // namespace backendtest
