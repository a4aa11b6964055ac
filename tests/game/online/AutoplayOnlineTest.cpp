#include "game/autoplay/AutoplayOnline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/data/GameProgress.h"
#include "game/foundation/utils/Utils.h"
#include "game/scenes/PopupTemplates.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/menu/UITopBarButton.h"
#include "tests/game/online/OnlineTestSupport.h"

namespace onlinetest {
namespace {

using Ferrovane::Utils::Utils;

// The whole online game played by the autoplay driver against the real local backend, from the
// start scene and a data folder without any stored setting: the login, Play, the run, the results
// and "gameOver", and the menu again showing the credited profile.
class AutoplayOnlineTest : public OnlineTest {
 protected:
  // The manual clock plays faster than a player: the server lets runs end at once.
  void EditContent(const std::filesystem::path& content) override {
    std::ofstream(content / "titledata" / "runLimits_1.json") << R"({"minStageTime": 0})";
  }
  void SetUp() override {
    OnlineTest::SetUp();
    engine::PlayerPrefs::DeleteAll();  // nothing stored, the tutorial mark included
    GameProgress::Reset();
    GameProgress::saving = false;
    game::RegisterPopupTemplates();
    engine::SceneManager::LoadScene(static_cast<int>(game::SceneIndex::Start));
  }

  static std::string TopBarText(TopBarButtonType type) {
    for (const auto& button : UITopBar::Instance()->topButtonsList)
      if (button && button->btnType == type && button->btnText) return button->btnText->text();
    return "";
  }
};

TEST_F(AutoplayOnlineTest, ARunFromTheMapsScreenIsCreditedAndTheMenuShowsTheNewProfile) {
  std::vector<std::string> steps;
  AutoplayOnline::Options options;
  options.dt = 0.05f;
  options.report = [&steps](const std::string& line) { steps.push_back(line); };
  const AutoplayOnline::Result result = AutoplayOnline::Run(options);
  ASSERT_TRUE(AutoplayOnline::Succeeded(result)) << AutoplayOnline::Describe(result);
  EXPECT_FALSE(result.resumed);
  EXPECT_EQ(result.atStart.energy, result.before.energy - Const::ENERGY_PLAY_COST) << "Play spent the energy";
  EXPECT_TRUE(result.gameOverSent);
  EXPECT_FALSE(MyProfile::HasPendingGameOver());
  EXPECT_FALSE(GameProgress::GetSavedGame().has_value()) << "the finished run is not offered again";
  EXPECT_EQ(result.after.xp, result.before.xp + TitleData::xpPerChapter.front());
  EXPECT_GE(result.after.sc, result.before.sc) << "the run's tokens";

  // The server holds what the menu shows, and the top bar has counted up to it.
  const auto stored = *Script(client(), "getAllUserData").functionResult;
  EXPECT_EQ(stored["xp"].get<std::int64_t>(), result.after.xp);
  EXPECT_EQ(stored["SC"].get<int>(), result.after.sc);
  EXPECT_EQ(stored["HC"].get<int>(), result.after.hc);
  RunFor(3.f);
  EXPECT_EQ(TopBarText(TopBarButtonType::SC), Utils::GetFormattedNumber(PlayerProfile::sc));
  EXPECT_EQ(TopBarText(TopBarButtonType::HC), Utils::GetFormattedNumber(PlayerProfile::hc));
  EXPECT_EQ(TopBarText(TopBarButtonType::Level), "Lv." + Utils::GetFormattedNumber(PlayerProfile::level() + 1));
  EXPECT_EQ(TopBarText(TopBarButtonType::Energy).rfind(std::to_string(PlayerProfile::energyData.energy) + "/", 0), 0u);
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps[1], "Play on the maps screen");
}

}  // namespace
}  // namespace onlinetest
