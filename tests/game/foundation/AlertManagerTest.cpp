/*
 * Checks how alert flags are computed from static profile, title and catalog data, and how badges
 * follow them. A badge subscribes to the hub when its button is shown and leaves when it is
 * hidden; showing it computes its state at once, while later data changes reach it only through
 * Publish. The tests therefore change the data first and then publish a flag or show a badge.
 * Because the data is static, it has to be wiped between tests, and between the rounds of the
 * table test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/Catalog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ProfileSession.h"
#include "game/data/TitleData.h"
#include "game/foundation/AlertManager.h"
#include "game/foundation/AlertType.h"
#include "game/foundation/EnumText.h"
#include "game/ui/menu/UIAlertItem.h"

using engine::GameObject;

namespace {

class AlertManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Starts from a clean state even when a test calls SetUp itself, as the table test does for
    // each of its rounds.
    Clean();
    PlayerProfile::loaded = true;
    // Crates stay shut unless a case opens them.
    ProfileSession::set_backendTimestamp(1000);
    // Both reset times lie ahead of the backend time of 1000 set above, so hasCrate stays dark
    // until a golden key is added.
    PlayerProfile::rewaredVideoData.silverCrateResetTime = 5000;
    PlayerProfile::rewaredVideoData.goldenCrateResetTime = 5000;
  }
  void TearDown() override { Clean(); }

  static void Clean() {
    engine::Engine::Reset();
    PlayerProfile::ResetForTests();
    TitleData::ResetForTests();
    ProfileSession::Reset();
    Catalog::loaded = false;
  }

  // A button with a badge child; the badge item watches `type`.
  static UIAlertItem* Badge(AlertType type, const std::string& name = "Button") {
    GameObject* button = GameObject::Create(name);
    // Built while inactive: showing the button is what subscribes the badge, so type and alert
    // must be set by then, or it would subscribe without flags.
    button->SetActive(false);
    GameObject* lit = GameObject::Create("Lit", &button->transform());
    UIAlertItem* item = button->AddComponent<UIAlertItem>();
    item->type = type;
    item->alert = lit;
    button->SetActive(true);
    return item;
  }

  // Reads the lit object's own switch, so the answer does not depend on whether the button above
  // it is shown.
  static bool Lit(const UIAlertItem* item) { return item->alert->activeSelf(); }
  static AlertManager& Hub() { return *AlertManager::Instance(); }

  static void AddChapterReward() { PlayerProfile::chapterRewards.push_back({0, 0}); }
  static void AddNewItem() {
    PlayerProfile::PlayerItem& item = PlayerProfile::items.emplace_back();
    item.id = "armor_a";
    // The size is taken after the insertion, so the first item gets new#1 and later ones get
    // distinct ids.
    item.instanceId = "new#" + std::to_string(PlayerProfile::items.size());
    item.isNew = true;
  }
};

// Each round shows one badge before and one after the condition is met, then checks that the
// condition lights none of the other flags.
TEST_F(AlertManagerTest, EachFlagFollowsItsCondition) {
  const struct {
    AlertType flag;
    std::function<void()> makeTrue;
  } cases[] = {
      {AlertType::hasTimeReward,
       [] {
         // With the backend time at 1000 and the start at 400, 600 has passed, which is more than
         // the minimum of 500.
         PlayerProfile::skills.assign(9, -1);
         PlayerProfile::skills[static_cast<int>(SkillType::Benefits)] = 0;
         TitleData::timeRewardData.minTime = 500;
         PlayerProfile::timeReward.startTime = 400;
       }},
      {AlertType::hasChapterReward, [] { AddChapterReward(); }},
      {AlertType::canFuse,
       [] {
         // Three items share one id and are otherwise left at their defaults, so they make a
         // fusion possible without counting as new.
         for (int i = 0; i < 3; ++i) PlayerProfile::items.emplace_back().id = "armor_a";
       }},
      {AlertType::canBuySkill, [] { TitleData::skillsData.levelRequirement = {0}; }},
      {AlertType::hasNewItem, [] { AddNewItem(); }},
      {AlertType::canUpgrade,
       [] {
         // An upgrade needs several things together: a catalog entry that allows more levels, a
         // cost of 1 with one armor blueprint to pay it, and the item being equipped.
         Catalog* catalog = GameObject::Create("Catalog")->AddComponent<Catalog>();
         std::vector<std::string> ids;
         CatalogItem armor;
         armor.itemId = "armor_a";
         armor.itemClass = "armor";
         armor.customData = R"({"max_level":[3],"stat_base":[1],"stat_per_level":[1]})";
         // A failed ASSERT leaves only this lambda; the test goes on and then fails at the check
         // for a lit badge.
         ASSERT_TRUE(catalog->SetCatalog({armor}, ids));
         TitleData::upgradesData.bpCost = {1};
         PlayerProfile::blueprints.armor = 1;
         PlayerProfile::PlayerItem& item = PlayerProfile::items.emplace_back();
         item.id = "armor_a";
         item.instanceId = "a#1";
         item.type = EquipType::Armor;
         // The first slot is empty and the second names the item by its instance id, not by its
         // catalog id.
         PlayerProfile::equippedItems = {std::nullopt, "a#1"};
       }},
      {AlertType::hasCrate, [] { PlayerProfile::goldenKey = 1; }},
  };
  for (const auto& c : cases) {
    // The framework calls SetUp once per test, so each round needs its own call to drop the
    // previous round's data.
    SetUp();
    const std::string name = EnumText::Name(c.flag);
    UIAlertItem* before = Badge(c.flag);
    EXPECT_FALSE(Lit(before)) << name << " holds without its condition";
    c.makeTrue();
    // A new badge is used because the first one would stay dark without a Publish; this one
    // computes the flag as it is shown.
    UIAlertItem* watching = Badge(c.flag);
    EXPECT_TRUE(Lit(watching)) << name;
    EXPECT_TRUE(Hub().GetAlert(c.flag)) << name;
    // Joins every flag except the one under test, so a single dark badge proves that none of the
    // others holds.
    AlertType others{};
    for (AlertType other : EnumValues(AlertType{})) {
      if (other != c.flag) others = others | other;
    }
    EXPECT_FALSE(Lit(Badge(others))) << name << " lit another flag";
    Clean();
  }
}

TEST_F(AlertManagerTest, ABadgeOfTwoFlagsIsLitWhileEitherHolds) {
  UIAlertItem* badge = Badge(AlertType::hasChapterReward | AlertType::hasNewItem);
  EXPECT_FALSE(Lit(badge));

  AddChapterReward();
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_TRUE(Lit(badge));

  AddNewItem();
  Hub().Publish(AlertType::hasNewItem);
  // Only the reward ends and only its flag is published, so the badge must combine the new result
  // with the stored state of hasNewItem.
  PlayerProfile::chapterRewards.clear();
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_TRUE(Lit(badge)) << "the new item still holds";

  PlayerProfile::items.clear();
  Hub().Publish(AlertType::hasNewItem);
  EXPECT_FALSE(Lit(badge)) << "neither holds";
}

TEST_F(AlertManagerTest, PublishingAFlagABadgeDoesNotWatchLeavesItAlone) {
  UIAlertItem* rewards = Badge(AlertType::hasChapterReward);
  UIAlertItem* both = Badge(AlertType::hasChapterReward | AlertType::hasCrate);
  AddChapterReward();
  PlayerProfile::goldenKey = 1;
  // Both conditions hold by now, but only the crate flag is published: the badge watching both
  // flags lights up, while the rewards badge keeps its old state.
  Hub().Publish(AlertType::hasCrate);
  EXPECT_FALSE(Lit(rewards)) << "not refreshed";
  EXPECT_TRUE(Lit(both));
  EXPECT_FALSE(Hub().GetAlert(AlertType::hasChapterReward)) << "a flag not published keeps its last state";

  // A badge is refreshed only when it watches every published flag.
  Hub().Publish(AlertType::hasChapterReward | AlertType::hasTimeReward);
  EXPECT_FALSE(Lit(rewards));
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_TRUE(Lit(rewards));
}

TEST_F(AlertManagerTest, SubscribingTwiceKeepsOneEntryButShowsTheStateEachTime) {
  UIAlertItem* badge = Badge(AlertType::hasChapterReward);
  EXPECT_FALSE(Lit(badge));
  AddChapterReward();
  // Badge() has already subscribed it by showing the button, so this is the second subscription.
  Hub().Subscribe(*badge);
  EXPECT_TRUE(Lit(badge)) << "the second subscription computes and shows again";
  Hub().Unsubscribe(*badge);
  EXPECT_FALSE(Hub().IsSubscribed(*badge)) << "one unsubscription removes the only entry";
  PlayerProfile::chapterRewards.clear();
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_TRUE(Lit(badge)) << "an unsubscribed badge is not refreshed";
}

TEST_F(AlertManagerTest, BadgesFollowTheHubOnlyWhileShown) {
  UIAlertItem* badge = Badge(AlertType::hasChapterReward);
  EXPECT_TRUE(Hub().IsSubscribed(*badge));
  // Hiding the button unsubscribes the badge, so the Publish below has to pass it by.
  badge->gameObject().SetActive(false);
  EXPECT_FALSE(Hub().IsSubscribed(*badge));
  AddChapterReward();
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_FALSE(Lit(badge));
  badge->gameObject().SetActive(true);
  EXPECT_TRUE(Hub().IsSubscribed(*badge));
  EXPECT_TRUE(Lit(badge)) << "shown again: the current state at once";

  UIAlertItem* none = Badge(AlertType{});
  // Lit by hand, then hidden and shown again, so that the dark result can only come from the badge
  // being shown.
  none->alert->SetActive(true);
  none->gameObject().SetActive(false);
  none->gameObject().SetActive(true);
  EXPECT_FALSE(Lit(none)) << "a badge without flags stays hidden";
  EXPECT_FALSE(Hub().IsSubscribed(*none));
  EXPECT_FALSE(Hub().GetAlert(AlertType{}));
}

// Publishing can switch objects on and off, which changes the subscriber list while it is being
// walked. The badges here leave, join or are destroyed around such a walk, and the rest must still
// be refreshed.
TEST_F(AlertManagerTest, PublishSurvivesBadgesLeavingAndJoiningDuringTheWalk) {
  AddChapterReward();
  UIAlertItem* first = Badge(AlertType::hasChapterReward, "First");
  // This badge's lit object is its own button: going dark hides the button, which unsubscribes it.
  UIAlertItem* self = Badge(AlertType::hasChapterReward, "Self");
  engine::DestroyImmediate(self->alert.get());
  self->alert = &self->gameObject();
  UIAlertItem* last = Badge(AlertType::hasChapterReward, "Last");
  // A badge under the first badge's lit object: it joins while the walk lights the first one.
  UIAlertItem* nested = Badge(AlertType::hasChapterReward, "Nested");
  // Nested subscribed when it was created at the root. Under the first badge's lit object it is
  // hidden along with that object, and so it unsubscribes when the first badge goes dark.
  nested->transform().SetParent(&first->alert->transform());
  UIAlertItem* gone = Badge(AlertType::hasChapterReward, "Gone");
  // Destroyed before any Publish, so its entry has to be gone by the time the list is walked.
  engine::DestroyImmediate(&gone->gameObject());

  PlayerProfile::chapterRewards.clear();
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_FALSE(Lit(first));
  EXPECT_FALSE(self->gameObject().activeSelf());
  EXPECT_FALSE(Hub().IsSubscribed(*self));
  EXPECT_FALSE(Lit(last)) << "the walk went on past the badge that left";
  EXPECT_FALSE(Hub().IsSubscribed(*nested));

  AddChapterReward();
  // Lighting the first badge shows Nested again, which subscribes it in the middle of the walk.
  // Self left the list in the previous walk and is not expected back.
  Hub().Publish(AlertType::hasChapterReward);
  EXPECT_TRUE(Lit(first));
  EXPECT_TRUE(Hub().IsSubscribed(*nested)) << "joined when its parent was lit";
  EXPECT_TRUE(Lit(nested));
  EXPECT_TRUE(Lit(last));
}

}  // namespace
