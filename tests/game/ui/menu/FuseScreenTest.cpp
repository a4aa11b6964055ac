/*
 * Drives the fusion screen by taps and checks three copies of the result: the server's profile,
 * the client's PlayerProfile and what the screen and reward popup show. The fixture rewrites the
 * rifle's catalog tables, wraps the server's fusion script, and stores a profile before it opens
 * the screen. Tests then tap tiles into the slots, click the fuse button and step the menu until
 * the popup has finished or closed. The static helpers look tiles and slots up again on every
 * call, so they show the state after the last tap. Atomic flags link the test to the server
 * script.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/ui/UITestHarness.h"
#include "game/ui/menu/UIScreenFuse.h"
#include "game/ui/popups/UIPopupFusionReward.h"
#include "game/ui/popups/UIPopupManagerMain.h"
#include "tests/game/online/MenuOnlineTestSupport.h"

namespace {

using Json = nlohmann::json;

Json Rifle(const std::string& instanceId, int rarity, int level) {
  return {{"type", "weapon"}, {"rarity", rarity}, {"level", level}, {"id", "weapon_test_rifle"}, {"instanceId", instanceId}};
}

// The fusion screen against the real backend, whose rifle has tables for all six rarities. The
// player owns three rifles of rarity 2 (a at level 4, equipped; b at 0; c at 1), one of rarity 3
// (d) and one of the top rarity (t). A test can hold "fuseItems" on the server or bend its reply's
// rarity.
class FuseScreenTest : public onlinetest::MenuOnlineTest {
 protected:
  // CustomData is a JSON text inside the JSON catalog, hence the inner dump(). The three tables
  // are indexed by rarity and need six entries, 0 to 5. The stat is stat_base plus level times
  // stat_per_level: rarity 2 at level 2 gives 55 + 2 * 5 = 65. The numbers expected from the
  // reward popup further down come from these tables, so a change here changes them too.
  void EditContent(const std::filesystem::path& content) override {
    const auto file = content / "catalog_All_1.json";
    Json catalog = Json::parse(std::ifstream(file));
    for (auto& item : catalog["Catalog"])
      if (item["ItemId"] == "weapon_test_rifle")
        item["CustomData"] = Json({{"attack_bonus", 0.0},
                                   {"firerate_bonus", 0.05},
                                   {"max_level", {10, 12, 14, 16, 18, 20}},
                                   {"stat_base", {30, 40, 55, 70, 90, 120}},
                                   {"stat_per_level", {3, 4, 5, 6, 8, 10}}})
                                  .dump();
    std::ofstream(file) << catalog.dump();
  }
  // The base class must add its scripts first, or there is no "fuseItems" to find. The original is
  // copied before Register puts the wrapper under the same name, so the wrapper can still call it.
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    MenuOnlineTest::AddScripts(scripts);
    auto original = *scripts.Find("fuseItems");
    scripts.Register("fuseItems", [this, original](backend::server::ScriptContext& ctx) {
      // Set before the wait, so the test can tell that the request has reached the server while
      // the script is still held.
      held = true;
      // The wait ends by itself after 4000 rounds of 5 ms, about 20 seconds, so a test that fails
      // before it clears hold doesn't block the server forever.
      for (int i = 0; hold && i < 4000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      auto reply = original(ctx);
      // Only the reply is changed, after the original script has run. The fusion on the server
      // keeps its real result, and -1 leaves the reply alone.
      if (replyRarity >= 0) reply.result["rarity"] = replyRarity.load();
      return reply;
    });
  }
  void SetUp() override {
    MenuOnlineTest::SetUp();
    // One profile covers the cases: a, b and c make a full set of rarity 2, d is a single rifle of
    // another rarity, and t has no rarity above it. Of the six equipment slots only the first is
    // filled, with a, so a fusion that uses a must also clear that slot.
    SetProfile({{"items", {Rifle("a", 2, 4), Rifle("b", 2, 0), Rifle("c", 2, 1), Rifle("d", 3, 0), Rifle("t", 5, 0)}},
                {"equippedItems", {"a", "", "", "", "", ""}}});
    ShowScreen(ScreenType::Fuse);
    ASSERT_TRUE(Screen().gameObject().activeInHierarchy());
  }

  static UIScreenFuse& Screen() { return *UIScreenFuse::Instance(); }
  static UIPopupFusionReward& Reward() {
    return *UIPopupManagerMain::Instance()->GetPopup<UIPopupFusionReward>(PopupType::FusionReward);
  }
  // gearItems may hold inactive tiles, which are skipped here. The order is kept, because the
  // tests compare it with the expected sorting.
  static std::vector<UIEquipGearButton*> Grid() {
    std::vector<UIEquipGearButton*> shown;
    for (const auto& tile : Screen().gearItems)
      if (tile->gameObject().activeSelf()) shown.push_back(tile.get());
    return shown;
  }
  // Finds shown tiles only, so it throws for an item the grid leaves out, such as t.
  static UIEquipGearButton& Tile(const std::string& instanceId) {
    for (UIEquipGearButton* tile : Grid())
      if (tile->item.instanceId == instanceId) return *tile;
    throw std::runtime_error("no tile " + instanceId);
  }
  static std::vector<std::string> GridIds() {
    std::vector<std::string> ids;
    for (UIEquipGearButton* tile : Grid()) ids.push_back(tile->item.instanceId + ":" + std::to_string(tile->item.rarity));
    return ids;
  }
  // The instance ids in the slots, "" for an empty one.
  static std::vector<std::string> Slots() {
    std::vector<std::string> ids;
    // equipped() is asked first, and gear is read only for a filled slot.
    for (const auto& slot : Screen().equipSlots) ids.push_back(slot->equipped() ? slot->gear->item.instanceId : "");
    return ids;
  }
  // A missing overlay counts as off. activeSelf looks at the overlay's own flag and not at its
  // parents.
  static bool On(const engine::Ref<engine::GameObject>& overlay) { return overlay && overlay->activeSelf(); }
  static bool FuseShown() { return Screen().fuseBtn->activeSelf(); }
  void Tap(const std::string& instanceId) { ASSERT_TRUE(ui.Click(Tile(instanceId).gameObject())); }
  // The order matters: b goes into slot 0 and so decides the new item's level and the popup's
  // third tile. With a first, the level expected after the fusion would no longer be 0.
  void FillSlots() {
    for (const char* id : {"b", "a", "c"}) Tap(id);
    ASSERT_TRUE(FuseShown());
  }
  // Both conditions are needed: the end objects must be on and the glow already off. The tests
  // read the popup's texts and close it only after this.
  bool Ended() {
    return RunUntil([] { return Reward().enableOnEnd[0]->activeSelf() && !Reward().glow->gameObject().activeSelf(); }, 200);
  }

  engine::UITestHarness ui;
  // Atomic because the script runs beside the test's own thread: the test can sleep without
  // stepping the menu and still see held change.
  std::atomic<bool> hold{false};
  std::atomic<bool> held{false};
  std::atomic<int> replyRarity{-1};
};

// d leads with rarity 3; a, c and b follow at levels 4, 1 and 0. The top-rarity t is absent. d
// gets no alert because there are no two other rifles of its rarity to fuse it with.
TEST_F(FuseScreenTest, TheGridLeavesOutTheTopRarityAndMarksWhatCanBeFused) {
  EXPECT_EQ(GridIds(), (std::vector<std::string>{"d:3", "a:2", "c:2", "b:2"}));  // rarity, then level, highest first
  for (const char* id : {"a", "b", "c"}) EXPECT_TRUE(On(Tile(id).alert)) << id;
  EXPECT_FALSE(On(Tile("d").alert));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(FuseShown());
}

// The first press must reach the popup alone. If it went through to the screen as well, the check
// after it would find the fusion screen already closed.
TEST_F(FuseScreenTest, TheBackKeyReturnsToTheEquipmentScreenUnlessAPopupTakesIt) {
  UIPopupManagerMain::Instance()->ShowPopup(PopupType::SkillUpgraded);
  ui.PressBackKey();  // closes the popup only
  EXPECT_TRUE(Screen().gameObject().activeInHierarchy());
  ui.PressBackKey();
  EXPECT_FALSE(Screen().gameObject().activeInHierarchy());
  EXPECT_NE(UIScreenManager::Instance()->GetScreen<UIScreen>(ScreenType::Equip), nullptr);
  EXPECT_TRUE(UIScreenManager::Instance()->GetScreen<UIScreen>(ScreenType::Equip)->gameObject().activeSelf());
}

TEST_F(FuseScreenTest, TheFirstItemFixesWhatTheOtherSlotsTake) {
  Tap("b");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "", ""}));
  EXPECT_TRUE(On(Tile("d").locked));  // another rarity
  EXPECT_FALSE(On(Tile("a").locked));
  EXPECT_TRUE(On(Tile("b").selected));
  Tap("d");  // greyed out: no slot, no button
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "", ""}));
  Tap("a");
  EXPECT_FALSE(FuseShown());
  Tap("c");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(FuseShown());
  Tap("d");  // a fourth item when all are full hides the button and changes no slot
  EXPECT_FALSE(FuseShown());
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "a", "c"}));

  // A slot's copy taken out empties that slot; slot 0's empties them all.
  ASSERT_TRUE(ui.Click(Screen().equipSlots[1]->gear->gameObject()));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "", "c"}));
  EXPECT_FALSE(On(Tile("a").selected));
  // The freed middle slot is filled again, so a returns to slot 1 and c stays in slot 2.
  Tap("a");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(FuseShown());
  // This taps b's tile in the grid, not its copy in the slot. Tapping a chosen tile takes the item
  // out, and since b is in slot 0 the other two go with it and d is unlocked.
  Tap("b");
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(On(Tile("d").locked));
  EXPECT_FALSE(FuseShown());
}

TEST_F(FuseScreenTest, AFusionConsumesTheThreeAndBothSidesEmptyTheirSlots) {
  FillSlots();
  ASSERT_TRUE(ui.Click(*Screen().fuseBtn));
  EXPECT_TRUE(UIPopupManagerMain::Instance()->IsShowing(PopupType::FusionReward));
  ASSERT_TRUE(Ended());

  // The new item is rarity 3 at the first slot's level (b: 0); the equipped a was consumed.
  const Json server = ServerProfile();
  // Five rifles minus the three consumed plus the new one makes three. The new one comes last,
  // after d and t, hence index 2.
  ASSERT_EQ(server["items"].size(), 3u);
  const Json fused = server["items"][2];
  EXPECT_EQ(fused["rarity"], 3);
  EXPECT_EQ(fused["level"], 0);
  EXPECT_EQ(server["equippedItems"], Json({"", "", "", "", "", ""}));
  ASSERT_EQ(PlayerProfile::items.size(), 3u);
  EXPECT_EQ(PlayerProfile::GetItemData(fused["instanceId"].get<std::string>()).rarity, 3);
  // On the client an empty slot may be no value or an empty string, so both are accepted.
  for (const auto& slot : PlayerProfile::equippedItems) EXPECT_TRUE(!slot || slot->empty());
  EXPECT_EQ(PlayerProfile::sc, server["SC"].get<int>());

  // The screen: the three gone, the new one in, slots empty, no fuse button.
  const std::string id = fused["instanceId"];
  EXPECT_EQ(GridIds(), (std::vector<std::string>{"d:3", id + ":3"}));
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(FuseShown());

  // The comparison of rarity 2 with 3 at level 0, without Berserker: the tables' base values.
  UIPopupFusionReward& reward = Reward();
  EXPECT_EQ(reward.statName->text(), "Attack");
  // Index 2 and index 3 of stat_base, 55 and 70, with nothing added at level 0. The maximum levels
  // 14 and 16 come from the same two indexes of max_level.
  EXPECT_EQ(reward.statPrevValue->text(), "+55");
  EXPECT_EQ(reward.statNewValue->text(), "+70");
  EXPECT_EQ(reward.maxLevelPrevValue->text(), "14");
  EXPECT_EQ(reward.maxLevelNewValue->text(), "16");
  EXPECT_EQ(reward.itemRarity->text(), "Epic");
  EXPECT_EQ(reward.items[0]->item.instanceId, id);
  EXPECT_EQ(reward.items[1]->item.instanceId, id);
  EXPECT_EQ(reward.items[2]->item.instanceId, "b");
  EXPECT_TRUE(reward.exitBtn->interactable());
  ui.PressBackKey();
  EXPECT_FALSE(reward.gameObject().activeSelf());
}

TEST_F(FuseScreenTest, TheRewardCannotBeClosedWhileTheFusionIsOut) {
  FillSlots();
  // Must be set before the click, or the script could finish before the checks below run.
  hold = true;
  ASSERT_TRUE(ui.Click(*Screen().fuseBtn));
  // Waits up to 2 seconds (400 * 5 ms) without stepping the menu, so the popup stays in its
  // waiting state until the checks.
  for (int i = 0; i < 400 && !held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(held);
  EXPECT_FALSE(Reward().exitBtn->interactable());
  ui.PressBackKey();
  ui.Step(3);
  EXPECT_TRUE(Reward().gameObject().activeSelf()) << "the back key closed the shaking popup";
  EXPECT_TRUE(Screen().gameObject().activeInHierarchy()) << "the back key left the screen under the popup";
  Reward().OnClickClose();  // the close button's own call is ignored too
  EXPECT_TRUE(Reward().gameObject().activeSelf());
  // Lets the script go on; without this Ended() would wait on a reply that is still held.
  hold = false;
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(Reward().exitBtn->interactable());
  Reward().OnClickClose();
  EXPECT_FALSE(Reward().gameObject().activeSelf());
}

TEST_F(FuseScreenTest, ARefusalClosesTheRewardAndKeepsTheSelection) {
  FillSlots();
  // Changes the server's copy only. The client still lists five rifles with c in a slot, so the
  // button is shown and the request goes out, and the server is the one that refuses.
  StoreProfile({{"items", {Rifle("a", 2, 4), Rifle("b", 2, 0), Rifle("d", 3, 0)}}});  // c is gone on the server
  ASSERT_TRUE(ui.Click(*Screen().fuseBtn));
  ASSERT_TRUE(RunUntil([] { return !Reward().gameObject().activeSelf(); }, 200));
  // A refusal must leave the client as it was: the same slots, the button still there and no item
  // removed.
  EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(FuseShown());
  EXPECT_EQ(PlayerProfile::items.size(), 5u);
}

// SetStats is called directly with a copy of d, so no fusion runs and the profile's item keeps its
// level. It compares the item's rarity, 3, with the one below it at the same level. For level 2
// with 5 percent: 55 + 10 = 65 plus 3.25 shows +68, and 70 + 12 = 82 plus 4.1 shows +86.
TEST_F(FuseScreenTest, TheComparisonAddsTheBerserkerBonusAtTheItemsLevel) {
  // Berserker's fixture values are 5 and 10 percent.
  const struct {
    int berserker;  // level, -1 not learned
    int level;
    const char* prev;
    const char* next;
  } cases[] = {
      {-1, 0, "+55", "+70"},
      {1, 0, "+60", "+77"},  // 55 + 5, 70 + 7
      {0, 2, "+68", "+86"},  // 65 + 3, 82 + 4
  };
  PlayerProfile::PlayerItem fused = PlayerProfile::GetItemData("d");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prev);
    PlayerProfile::skills = {-1, -1, -1, -1, -1, -1, c.berserker, -1, -1};
    fused.level = c.level;
    Reward().SetStats(fused);
    EXPECT_EQ(Reward().statPrevValue->text(), c.prev);
    EXPECT_EQ(Reward().statNewValue->text(), c.next);
  }
}

// Rarity 0 has a name but no rarity below it to compare with; rarity 9 lies past the six table
// entries and has no name either. In both cases the popup must still reach its end and be
// closable.
TEST_F(FuseScreenTest, AReplyRarityOutsideTheTablesShowsNoComparison) {
  for (int rarity : {0, 9}) {
    SCOPED_TRACE(rarity);
    replyRarity = rarity;
    // The previous round consumed the rifles, so every round stores them again. Reload then
    // rebuilds the grid from the new profile before the taps.
    SetProfile({{"items", {Rifle("a", 2, 4), Rifle("b", 2, 0), Rifle("c", 2, 1)}}});
    Screen().Reload();
    FillSlots();
    // Created inside the loop, so the error logged in the first round can't satisfy the check in
    // the second.
    engine::LogCapture log;
    ASSERT_TRUE(ui.Click(*Screen().fuseBtn));
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(log.Contains("no stats to compare", engine::LogLevel::Error));
    EXPECT_EQ(Reward().statPrevValue->text(), "");
    EXPECT_EQ(Reward().maxLevelNewValue->text(), "");
    EXPECT_EQ(Reward().itemRarity->text(), rarity == 0 ? "Common" : "");
    Reward().OnClickClose();
  }
}

}  // namespace
