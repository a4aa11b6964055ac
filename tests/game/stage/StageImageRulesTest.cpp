/*
 * Draws small stage maps as rows of characters and checks which of them the image rules accept.
 * Tile turns a character into a colour, and Problems builds an image named "map" from the rows and
 * runs StageImageRules::Check on it with a palette of one enemy and one hazard. Joined puts the
 * messages into one string, so a good image gives an empty string and a bad one is searched for
 * the text of its rule. Rows are written top first, while positions in the messages count from 1
 * at the bottom left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stage/StageImageRules.h"
#include "game/stage/StageLegend.h"
#include "tests/game/stage/StageTestSupport.h"

using engine::Color32;

namespace {

constexpr Color32 kEnemy{220, 40, 40, 255};
constexpr Color32 kBlockingHazard{128, 0, 0, 255};

// The hazard stands in both lists because it also blocks the way; the enemy is in the first list
// alone, so a gap it holds still counts as open.
const StageImageRules::Palette kPalette = {{kEnemy, kBlockingHazard}, {kBlockingHazard}};

Color32 Tile(char c) {
  switch (c) {
    case '#': return StageLegend::obstacle;
    case '~': return StageLegend::water;
    case 'X': return StageLegend::exit;
    case '?': return StageLegend::randomEnemy;
    case '=': return StageLegend::saw;
    case 'e': return kEnemy;
    case 'c': return kBlockingHazard;
    case 'a': return StageLegend::arcade;
    case 'z': return Color32(1, 2, 3, 255);
    // Every character without a case, '.' included, becomes ground, so a mistyped one passes
    // silently as open floor.
    default: return StageLegend::ground;
  }
}

std::vector<std::string> Problems(const std::vector<std::string>& rows) {
  return StageImageRules::Check(stagetest::Image(rows, Tile, "map"), kPalette);
}

std::string Joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  return all;
}

TEST(StageImageRulesTest, GoodImagesPass) {
  const std::vector<std::vector<std::string>> good = {
      {"#####X#####", "...........", "..?..e..=..", "..##~~~##..", "..........."},
      // A gap held by an enemy, which does not block the way.
      {"#####X#####", "...........", "#####e#####", "..........."},
      {"######X######", "#...........#", "#....c......#", "#...........#"},
  };
  for (const auto& rows : good) EXPECT_EQ(Joined(Problems(rows)), "") << rows[0];
}

TEST(StageImageRulesTest, EachBrokenRuleIsNamed) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string problem;
  };
  // In "unknown colour" the z has index 2 in the bottom row, hence (3,1); in "exit off centre" the
  // middle of 11 columns in the upper of two rows is (6,2).
  const std::vector<Case> cases = {
      {"no exit", {"###########", "..........."}, "has 0 exit tiles"},
      {"two exits", {"####XX#####", "..........."}, "has 2 exit tiles"},
      {"exit off centre", {"##X########", "..........."}, "exit at the centre of the top row, (6,2)"},
      {"exit below the top row", {"###########", ".....X.....", "..........."}, "exit at the centre of the top row"},
      {"blocked entry", {"#####X#####", "...........", ".....#....."}, "ground at the centre of the bottom row, (6,1)"},
      {"walled off", {"#####X#####", "...........", "###########", "..........."}, "no path from its entry"},
      {"watered off", {"#####X#####", "~~~~~~~~~~~", "..........."}, "no path from its entry"},
      {"hazard on a wall block", {"#####X#####", "#####c#####", "..........."}, "no path from its entry"},
      {"wide without side walls", {"#####X#######", "#...........#", "............#", "#...........#"},
       "needs walls at both ends of row 2"},
      {"arcade colour", {"#####X#####", "....a......", "..........."}, "RGBA(255, 153, 226, 255) at (5,2) places nothing"},
      {"unknown colour", {"#####X#####", "...........", "..z........"}, "RGBA(1, 2, 3, 255) at (3,1) places nothing"},
      {"too wide", {std::string(127, '#') + "X" + std::string(128, '#'), std::string(256, '.')}, "is 256 x 2"},
  };
  for (const Case& c : cases) {
    const std::string problems = Joined(Problems(c.rows));
    // A search for part of the text lets an image break further rules without failing its case.
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ":\n" << problems;
    EXPECT_NE(problems.find("stage image \"map\""), std::string::npos) << c.name;
  }
}

}  // namespace
