/*
 * Checks rich text on two levels: the parser, which turns markup into runs of uniformly styled
 * text, and the Text label built on it. The parser cases compare whole runs, then the characters
 * left once valid tags are removed, then escaped outside text. The label cases need a canvas and
 * check that the raw string is kept apart from what is shown, and that size estimates follow the
 * characters and the wrap mode.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::RichText;
using engine::UITextRun;

// The run a case expects. Its defaults have to agree with a default UITextRun, because Parse
// starts from one and the comparison covers each of these fields, including those a case leaves
// out.
struct Run {
  std::string text;
  Color color = Color::white();
  float size = 14.f;
  bool bold = false;
  bool italic = false;
};

struct Case {
  std::string markup;
  std::vector<Run> runs;
};

const Color kYellow{1, 1, 0, 1};

TEST(RichTextTest, TagsBecomeStyledRuns) {
  // A new run begins wherever the style changes, so the nested italic splits its sentence into
  // three runs. Colours may be names, quoted names, three hex digits or eight with alpha: 80 in
  // hex is 128, hence 128 / 255. A tag left open styles the text to its end.
  const Case cases[] = {
      {"plain", {{"plain"}}},
      {"YOU HAVE BEATEN\n<color=yellow>42% OF PLAYERS!</color>",
       {{"YOU HAVE BEATEN\n"}, {"42% OF PLAYERS!", kYellow}}},
      {"<color=#ff000080>half red</color>", {{"half red", {1, 0, 0, 128.f / 255.f}}}},
      {"<color=#0f0>g</color><color=\"blue\">b</color>", {{"g", {0, 1, 0, 1}}, {"b", {0, 0, 1, 1}}}},
      {"BOSS FIGHT\n<size=60>Crusher</size>", {{"BOSS FIGHT\n"}, {"Crusher", Color::white(), 60.f}}},
      {"<b>bold <i>both</i></b> none",
       {{"bold ", Color::white(), 14.f, true}, {"both", Color::white(), 14.f, true, true}, {" none"}}},
      {"<b>open to the end", {{"open to the end", Color::white(), 14.f, true}}},
  };
  for (const Case& c : cases) {
    const std::vector<UITextRun> runs = RichText::Parse(c.markup, UITextRun{});
    // Stops here on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(c.markup + " run " + std::to_string(i));
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].color, c.runs[i].color);
      EXPECT_FLOAT_EQ(runs[i].fontSize, c.runs[i].size);
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
      EXPECT_EQ(runs[i].italic, c.runs[i].italic);
    }
  }
}

TEST(RichTextTest, BrokenTagsStayLiteral) {
  // A tag that is unknown or has an unusable value stays in the text, and so does its closing tag,
  // which then has nothing to close.
  const std::pair<std::string, std::string> cases[] = {
      {"a < b", "a < b"},
      {"<color=nope>x</color>", "<color=nope>x</color>"},
      {"<color=#12345>x</color>", "<color=#12345>x</color>"},
      {"<size=-3>x</size>", "<size=-3>x</size>"},
      {"<b>x</i></b>", "x</i>"},  // closes out of order: literal; the bold still ends
      {"</b>stray", "</b>stray"},
      {"<u>unknown</u>", "<u>unknown</u>"},
      {"<b", "<b"},
  };
  for (const auto& [markup, shown] : cases) EXPECT_EQ(RichText::StripTags(markup), shown) << markup;
}

// Outside text (a player's name) escaped into markup shows exactly as it is and styles nothing.
TEST(RichTextTest, EscapedTextShowsAsItIs) {
  // The names include complete tags, a stray closing tag that could end the surrounding colour,
  // and the noparse tag itself. With the empty name, the trailing exclamation mark still yields a
  // run.
  const std::string names[] = {"<b>Boss</b>", "</color>", "<color=red>x", "a<noparse>b</noparse>", "<", "plain", ""};
  for (const std::string& name : names) {
    const std::string markup = "<color=#FFFF00>" + RichText::Escape(name) + "</color>!";
    EXPECT_EQ(RichText::StripTags(markup), name + "!") << name;
    const auto runs = RichText::Parse(markup, UITextRun{});
    ASSERT_FALSE(runs.empty()) << name;
    for (const auto& run : runs) EXPECT_FALSE(run.bold) << name;
    if (!name.empty()) {
      // The first run equals the name only if nothing inside it was taken as a tag, which would
      // have split the run or dropped characters. An empty name leaves no yellow run to compare.
      EXPECT_EQ(runs.front().text, name) << "the whole name stays in the yellow run";
    }
  }
  // Inside noparse, tags are plain characters. Parsing resumes after the closing tag, or the
  // literal part lasts to the end if there is none.
  EXPECT_EQ(RichText::StripTags("<noparse><b>x</b></noparse><b>y</b>"), "<b>x</b>y");
  EXPECT_EQ(RichText::StripTags("<noparse><b>unclosed"), "<b>unclosed");
}

class TextTest : public uitest::UITest {};

TEST_F(TextTest, LabelKeepsTheRawStringAndShowsTheTextWithoutTags) {
  auto* text = Add<engine::Text>(engine::RectTransform::Create("Label", &MakeCanvas("Canvas")->transform()));
  const std::string raw = "x<color=#ffcc00>1,250</color>";
  text->set_text(raw);
  EXPECT_EQ(text->text(), raw);
  EXPECT_EQ(text->displayedText(), "x1,250");
  // The colour is set after the text, so runs() has to use the label's current colour as its base,
  // while the tagged run keeps its own: cc in hex is 204, and 204 / 255 = 0.8.
  text->set_color({0, 0, 0, 1});
  const auto runs = text->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, Color(0, 0, 0, 1));  // the label's colour outside the tags
  EXPECT_EQ(runs[1].color, Color(1, 0.8f, 0, 1));

  text->set_supportRichText(false);
  EXPECT_EQ(text->displayedText(), raw);
  ASSERT_EQ(text->runs().size(), 1u);
  EXPECT_EQ(text->runs()[0].text, raw);
}

TEST_F(TextTest, PreferredSizeCountsCharactersNotBytes) {
  auto* rt = engine::RectTransform::Create("Label", &MakeCanvas("Canvas")->transform());
  rt->set_sizeDelta({100, 50});
  auto* text = Add<engine::Text>(rt);
  text->set_fontSize(10);
  text->set_text("\xC3\xA9t\xC3\xA9");  // three characters in five bytes
  EXPECT_FLOAT_EQ(text->preferredWidth(), 3 * 10 * engine::Text::kAdvance);
  text->set_text(std::string(50, 'w'));  // 250 wide in a 100 wide label: three wrapped lines
  EXPECT_FLOAT_EQ(text->preferredHeight(), 3 * 10 * engine::Text::kLineHeight);
  // Without horizontal wrapping the same 50 characters stay on one line, so the height drops from
  // three lines to one.
  text->set_horizontalOverflow(engine::HorizontalWrapMode::Overflow);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 10 * engine::Text::kLineHeight);

  // A negative size is refused; the label keeps its size.
  engine::LogCapture log;
  text->set_fontSize(-12);
  EXPECT_TRUE(log.Contains("font size -12", engine::LogLevel::Error));
  EXPECT_EQ(text->fontSize(), 10);
  EXPECT_GE(text->preferredWidth(), 0.f);
  EXPECT_GE(text->preferredHeight(), 0.f);
}

}  // namespace
