/*
 * Checks that equipment changes and item upgrades made in the menu reach the backend and that its
 * answers come back into the local profile. A test writes the player's stored state, opens the
 * equipment screen, toggles or upgrades items through the details popup, and then compares the
 * local PlayerProfile, the widgets and the data the server answers. Equipment is sent when the
 * screen is left, so Leave drives the saving, while an upgrade is sent from the popup itself. The
 * equipItems script is wrapped to count its calls, which tells a set sent once from one sent twice
 * or not at all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/ui/UITestHarness.h"
#include "game/foundation/utils/Utils.h"
#include "game/ui/popups/UINetworkWait.h"
#include "game/ui/popups/UIPopupInsufficientSC.h"
#include "tests/game/data/CatalogTestItems.h"
#include "tests/game/online/OnlineTestSupport.h"
#include "tests/game/ui/menu/EquipTestSupport.h"

namespace onlinetest {
namespace {

using Json = nlohmann::json;

// The equipment screen and the item details popup in the menu of a started game, against the real
// local backend. The fixture's player holds 4567 SC and 123 HC; the test rifle has 10 levels, and
// going from level L costs 100 + 50 L SC and 1, 2, 2, 3 ... blueprints.
class EquipOnlineTest : public OnlineTest, public gameuitest::EquipProbe {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    StartGame();
    // The menu scene alone is not enough, the profile has to be loaded as well. If either never
    // comes, the failed ASSERT in SetUp keeps the test body from running.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "menu" && Loaded(); }));
    Frames(5);
  }

  // A tech and a drone beside the fixture's rifle.
  void EditContent(const std::filesystem::path& content) override {
    const auto file = content / "catalog_All_1.json";
    // The input stream is a temporary that closes at the end of this statement, so the same file
    // can be rewritten below.
    Json catalog = Json::parse(std::ifstream(file));
    for (const auto& [id, kind] : {std::pair{"tech_test_scope", "tech"}, std::pair{"drone_test_buddy", "drone"}}) {
      std::string custom = "{" + catalog_test::Tables(10, 1, 10) + "}";
      // CustomData is JSON held in a string. Position 1 is just behind the opening brace and the
      // inserted member brings its own comma, so {"a":1} would become
      // {"attack_type_bonus":"air","a":1}.
      if (std::string(kind) == "tech") custom.insert(1, R"("attack_type_bonus":"air",)");
      catalog["Catalog"].push_back({{"ItemId", id}, {"ItemClass", kind}, {"DisplayName", id}, {"CustomData", custom}});
    }
    std::ofstream(file) << catalog.dump();
  }
  void AddScripts(backend::server::ScriptRegistry& scripts) override {
    AddSetProfileScript(scripts);
    // A copy taken before Register puts the wrapper under the same name. The wrapper hands each
    // call on to it, so the server still answers as usual.
    auto original = *scripts.Find("equipItems");
    scripts.Register("equipItems", [this, original](backend::server::ScriptContext& ctx) {
      // Counted before the real script runs: a count of 1 says that the call has arrived, not that
      // its reply was read. That is why tests run a few more frames after waiting for the count.
      ++equipCalls;
      return original(ctx);
    });
  }

  // Levels count from 0 here and from 1 on the screen: level 2 is shown as "Lv.3". The kinds are
  // compared as std::string because == on two char pointers would compare addresses. A kind other
  // than weapon or tech gets the drone's id.
  static Json Item(const std::string& instance, const char* kind = "weapon", int level = 0) {
    const std::string id = std::string(kind) == "weapon" ? "weapon_test_rifle"
                           : std::string(kind) == "tech"  ? "tech_test_scope"
                                                          : "drone_test_buddy";
    return {{"type", kind}, {"rarity", 0}, {"level", level}, {"id", id}, {"instanceId", instance}};
  }
  // One empty string for each of the six slots; the tests find a weapon in slot 0 and a tech in
  // slot 2.
  static Json NoneEquipped() { return Json::array({"", "", "", "", "", ""}); }

  void ShowEquip() {
    UIScreenManager::Instance()->ShowScreen(ScreenType::Equip);
    Frames(2);
  }
  // Showing another screen is what triggers the save. The frames give a reply the chance to be
  // read, so tests that must look before the reply call ShowScreen themselves.
  void Leave() {
    UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
    Frames(5);
  }
  // Taps the item and then the details popup's equip button.
  static void Toggle(const std::string& instance) { Open(instance).OnClickEquipToggle(); }
  // The equipped list the server holds.
  Json ServerEquipped() { return Script(client(), "getAllUserData").functionResult->at("equippedItems"); }

  // Atomic, so that the script may raise it on another thread than the one that polls it.
  std::atomic<int> equipCalls{0};
};

// There is one call for the whole visit, not one for each tap. w2 takes slot 0 from w1, t1 goes to
// slot 2, and d1 ends as it began, so the server gets the final set only. The last visit changes
// nothing and must not send that set again.
TEST_F(EquipOnlineTest, LeavingSendsTheChangedSetOnceAndTheServerHoldsIt) {
  SetProfile({{"items", {Item("w1"), Item("w2"), Item("t1", "tech"), Item("d1", "drone")}},
              {"equippedItems", {"w1", "", "", "", "", ""}}});
  ShowEquip();
  Leave();
  EXPECT_EQ(equipCalls, 0) << "no change, nothing sent";

  ShowEquip();
  Toggle("w2");
  Toggle("t1");
  Toggle("d1");
  Toggle("d1");  // equipped and unequipped again
  Leave();
  ASSERT_TRUE(RunUntil([this] { return equipCalls == 1; }));
  Frames(3);
  EXPECT_EQ(equipCalls, 1);
  EXPECT_EQ(ServerEquipped(), Json::array({"w2", "", "t1", "", "", ""}));
  EXPECT_EQ((std::vector<std::string>{Equipped(0), Equipped(2), Equipped(4)}),
            (std::vector<std::string>{"w2", "t1", ""}));

  ShowEquip();
  Leave();
  EXPECT_EQ(equipCalls, 1);
}

// equippedUpdated means that a change still has to be sent: leaving clears it, and a failed call
// sets it again. The second visit taps nothing, so only the flag can cause its call. The count
// then is 1, not 2, because the first call never reached the script.
TEST_F(EquipOnlineTest, ASaveThatFailedIsSentAgainOnTheNextLeave) {
  SetProfile({{"items", {Item("w1")}}, {"equippedItems", NoneEquipped()}});
  ShowEquip();
  Toggle("w1");
  StopBackend();
  engine::LogCapture log;
  // Not through Leave, whose frames could already deliver the failure and set the flag again
  // before the next check.
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  EXPECT_FALSE(Screen().equippedUpdated) << "sent";
  ASSERT_TRUE(RunUntil([] { return Screen().equippedUpdated; }, 400)) << "the failure marks it for sending again";
  EXPECT_TRUE(log.Contains("saving the equipment failed", engine::LogLevel::Warning));
  EXPECT_EQ(Equipped(0), "w1") << "the local set stays";

  StartBackend();
  ShowEquip();
  Leave();
  ASSERT_TRUE(RunUntil([this] { return equipCalls == 1; }));
  Frames(3);
  EXPECT_EQ(ServerEquipped(), Json::array({"w1", "", "", "", "", ""}));
  EXPECT_FALSE(Screen().equippedUpdated);
}

TEST_F(EquipOnlineTest, ARefusalTakesTheSetTheServerHolds) {
  SetProfile({{"items", {Item("w1")}}, {"equippedItems", {"w1", "", "", "", "", ""}}});
  // An item the server does not know of: it refuses the set and answers the one it holds.
  PlayerProfile::PlayerItem ghost;
  ghost.type = EquipType::Weapon;
  ghost.id = "weapon_test_rifle";
  ghost.instanceId = "ghost";
  // Added to the local items only, so the screen lets the player equip it although the server has
  // no such instance.
  PlayerProfile::items.push_back(ghost);
  ShowEquip();
  Toggle("ghost");
  ASSERT_EQ(Equipped(0), "ghost");
  engine::LogCapture log;
  Leave();
  ASSERT_TRUE(RunUntil([this] { return equipCalls == 1; }));
  Frames(3);
  EXPECT_TRUE(log.Contains("refused the equipment", engine::LogLevel::Warning));
  EXPECT_EQ(Equipped(0), "w1");
  EXPECT_EQ(ServerEquipped(), Json::array({"w1", "", "", "", "", ""}));
}

// Only one save is out at a time. The set with w2 is held back until the call with w1 is answered,
// and that answer must not overwrite the newer local choice. If both went out together, w1 could
// arrive last and stay on the server.
TEST_F(EquipOnlineTest, ALateReplyNeverUndoesANewerChangeAndTheSetsReachTheServerInOrder) {
  SetProfile({{"items", {Item("w1"), Item("w2")}}, {"equippedItems", NoneEquipped()}});
  ShowEquip();
  Toggle("w1");
  // Left, back and changed again, and left again, all before the first reply is read.
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  UIScreenManager::Instance()->ShowScreen(ScreenType::Equip);
  Toggle("w2");
  UIScreenManager::Instance()->ShowScreen(ScreenType::Maps);
  Frames(1);
  EXPECT_EQ(equipCalls, 1) << "the newer set waits for the call that is out";
  EXPECT_EQ(Equipped(0), "w2") << "the first reply does not bring w1 back";
  ASSERT_TRUE(RunUntil([this] { return equipCalls == 2; }));
  Frames(3);
  EXPECT_EQ(Equipped(0), "w2");
  EXPECT_EQ(ServerEquipped(), Json::array({"w2", "", "", "", "", ""}));
}

// Stored level 1 means a price of 100 + 50 = 150 SC and 2 blueprints, so 5 blueprints become 3 and
// the next step again costs 2. The higher level moves c2 in front of c1 in the grid while the
// popup stays open. The equip tap at the end must therefore follow the item and not its old place
// in the grid.
TEST_F(EquipOnlineTest, AnUpgradeRefreshesTheProfileTopBarPopupAndScreenAndEquipTakesTheItemShown) {
  SetProfile({{"items", {Item("c1", "weapon", 1), Item("c2", "weapon", 1)}},
              {"blueprints", {{"armor", 0}, {"weapon", 5}, {"tech", 0}, {"drone", 0}}}});
  const int sc = PlayerProfile::sc;
  ShowEquip();
  ASSERT_EQ(Grid(), (std::vector<std::string>{"c1", "c2"}));
  UIPopupEquipItemDetails& popup = Open("c2");
  EXPECT_EQ(popup.upgradeSCPrice->text(), "x150");
  EXPECT_EQ(popup.upgradeBPPrice->text(), "Weapon Blueprints\n<color=yellow>5/2</color>");

  popup.OnClickUpgrade();
  EXPECT_TRUE(UINetworkWait::IsShown());
  ASSERT_TRUE(RunUntil([] { return !UINetworkWait::IsShown(); }, 400));
  EXPECT_EQ(PlayerProfile::GetItemData("c2").level, 2);
  EXPECT_EQ(PlayerProfile::sc, sc - 150);
  EXPECT_EQ(PlayerProfile::blueprints.weapon, 3);
  EXPECT_EQ(popup.itemLvl->text(), "Lv. 3/10");
  EXPECT_EQ(popup.upgradeBPPrice->text(), "Weapon Blueprints\n<color=yellow>3/2</color>");
  EXPECT_EQ(Grid(), (std::vector<std::string>{"c2", "c1"})) << "re-sorted";
  EXPECT_EQ(Tile("c2").itemLvlText->text(), "Lv.3");
  const auto stored = Script(client(), "getAllUserData").functionResult->at("items");
  // The server keeps its own order: c2 is still second there, although the grid now shows it
  // first.
  EXPECT_EQ(stored[1].at("level"), 2);
  // Gives the counter in the top bar time to arrive at the new amount.
  RunFor(3.f);
  EXPECT_EQ(engine::UITestHarness::Find<engine::Text>("MenuCanvas/TopBar/CounterSC/Text")->text(),
            Ferrovane::Utils::Utils::GetFormattedNumber(PlayerProfile::sc));

  popup.OnClickEquipToggle();
  EXPECT_EQ(Equipped(0), "c2");
  EXPECT_EQ(InSlot(0), "c2");
}

// The button goes by the local profile, which claims 5 blueprints, so the tap is possible and the
// refusal has to come from the server. Nothing may be deducted ahead of the reply, or the local
// amounts would be wrong after it.
TEST_F(EquipOnlineTest, AnUpgradeTheServerRefusesChangesNothing) {
  SetProfile({{"items", {Item("c1")}}});
  PlayerProfile::blueprints.weapon = 5;  // the server holds none
  const int sc = PlayerProfile::sc;
  ShowEquip();
  UIPopupEquipItemDetails& popup = Open("c1");
  ASSERT_TRUE(popup.upgradeButton->interactable());
  engine::LogCapture log;
  popup.OnClickUpgrade();
  ASSERT_TRUE(RunUntil([] { return !UINetworkWait::IsShown(); }, 400));
  EXPECT_TRUE(log.Contains("did not upgrade \"c1\"", engine::LogLevel::Warning));
  EXPECT_EQ(PlayerProfile::GetItemData("c1").level, 0);
  EXPECT_EQ(PlayerProfile::sc, sc);
  EXPECT_EQ(PlayerProfile::blueprints.weapon, 5);
  EXPECT_EQ(popup.itemLvl->text(), "Lv. 1/10");
}

// Level 0 costs 100 SC and the player has 40, so 60 are missing. Buying exactly those gives 100,
// and the upgrade that follows by itself leaves 0.
TEST_F(EquipOnlineTest, TooLittleSCBuysWhatIsMissingAndThenUpgradesWithoutAnotherTap) {
  SetProfile({{"items", {Item("c1")}},
              {"SC", 40},
              {"blueprints", {{"armor", 0}, {"weapon", 5}, {"tech", 0}, {"drone", 0}}}});
  const int hc = PlayerProfile::hc;
  ShowEquip();
  Open("c1").OnClickUpgrade();
  auto* missing = UIPopupManagerMain::Instance()->GetPopup<UIPopupInsufficientSC>(PopupType::InsufficientSC);
  ASSERT_TRUE(missing->gameObject().activeSelf());
  EXPECT_EQ(missing->missingAmount, 60);
  missing->OnClickBuySC();
  // Waits for the level as well as for the hidden wait screen, because the purchase and the
  // upgrade are separate steps and the screen may be hidden between them.
  ASSERT_TRUE(RunUntil([] { return PlayerProfile::GetItemData("c1").level == 1 && !UINetworkWait::IsShown(); }, 400));
  EXPECT_FALSE(missing->gameObject().activeSelf());
  EXPECT_LT(PlayerProfile::hc, hc);
  EXPECT_EQ(PlayerProfile::sc, 0);
  EXPECT_EQ(Details().itemLvl->text(), "Lv. 2/10");
}

}  // namespace
}  // namespace onlinetest
