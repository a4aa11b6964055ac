#pragma once

#include <string>
#include <vector>

#include "engine/render/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A label. text() is exactly the string that was set, tags included; with supportRichText the
// tags (see RichText) style the drawn runs. Its preferred size is an estimate from the number of
// characters (the window's font decides the real glyphs): about half the font size per
// character, a little more when bold, and 1.15 font sizes per line.
class Text : public Graphic, public ILayoutElement {
 public:
  static constexpr float kAdvance = 0.5f;      // width of a character, in font sizes
  static constexpr float kBoldAdvance = 0.55f;
  static constexpr float kLineHeight = 1.15f;  // height of a line, in font sizes

  const std::string& text() const { return text_; }
  void set_text(std::string value);
  int fontSize() const { return fontSize_; }
  void set_fontSize(int value);
  FontStyle fontStyle() const { return fontStyle_; }
  void set_fontStyle(FontStyle value);
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor value) { alignment_ = value; }
  bool supportRichText() const { return supportRichText_; }
  void set_supportRichText(bool value);
  float lineSpacing() const { return lineSpacing_; }
  void set_lineSpacing(float value);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void set_horizontalOverflow(HorizontalWrapMode value);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void set_verticalOverflow(VerticalWrapMode value) { verticalOverflow_ = value; }
  // The font's name; empty for the default font.
  const std::string& font() const { return font_; }
  void set_font(std::string value);

  // The styled runs (one unstyled run without rich text); font sizes in canvas units.
  std::vector<UITextRun> runs() const;
  // The characters shown, tags removed.
  std::string displayedText() const;

  float minWidth() const override { return 0.f; }
  float preferredWidth() const override;
  float minHeight() const override { return 0.f; }
  float preferredHeight() const override;

  void PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const override;

 private:
  // Width and height of each line (split at '\n'), unwrapped.
  struct LineSize {
    float width = 0.f;
    float height = 0.f;
  };
  std::vector<LineSize> MeasureLines() const;
  UITextRun BaseRun() const;

  std::string text_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool supportRichText_ = true;
  float lineSpacing_ = 1.f;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  std::string font_;
};

}  // namespace engine
