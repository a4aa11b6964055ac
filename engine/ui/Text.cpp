/*
 * Holds a label's settings, estimates its size for layout and emits its draw item. Setters that
 * affect the estimate mark the layout dirty, and only when the value really changes. Measuring and
 * drawing both start from runs(), so they agree on which characters and styles are shown.
 * Measuring stays in canvas units, while PopulateDraw() converts the font sizes to the scale of
 * the world rectangle.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Code points in UTF-8 text (continuation bytes are not counted).
int CountCharacters(std::string_view text) {
  // Continuation bytes have the top bits 10, so a two-byte "é" counts once.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

void Text::set_text(std::string value) {
  if (text_ == value) return;
  text_ = std::move(value);
  SetLayoutDirty();
}

void Text::set_fontSize(int value) {
  // Zero is accepted; only negative sizes are refused, keeping the old size.
  if (value < 0) {
    Debug::LogError("Text '" + name() + "': font size " + std::to_string(value) + " is negative; ignored");
    return;
  }
  if (fontSize_ == value) return;
  fontSize_ = value;
  SetLayoutDirty();
}

void Text::set_fontStyle(FontStyle value) {
  if (fontStyle_ == value) return;
  fontStyle_ = value;
  SetLayoutDirty();
}

void Text::set_supportRichText(bool value) {
  if (supportRichText_ == value) return;
  supportRichText_ = value;
  SetLayoutDirty();
}

void Text::set_lineSpacing(float value) {
  if (lineSpacing_ == value) return;
  lineSpacing_ = value;
  SetLayoutDirty();
}

void Text::set_horizontalOverflow(HorizontalWrapMode value) {
  if (horizontalOverflow_ == value) return;
  horizontalOverflow_ = value;
  SetLayoutDirty();
}

void Text::set_font(std::string value) {
  if (font_ == value) return;
  font_ = std::move(value);
  SetLayoutDirty();
}

UITextRun Text::BaseRun() const {
  UITextRun base;
  base.color = color();
  base.fontSize = static_cast<float>(fontSize_);
  base.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
  base.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
  return base;
}

std::vector<UITextRun> Text::runs() const {
  const UITextRun base = BaseRun();
  if (supportRichText_) return RichText::Parse(text_, base);
  // Gives no runs for empty text, as the rich text parse does, so PopulateDraw() adds nothing.
  if (text_.empty()) return {};
  UITextRun run = base;
  run.text = text_;
  return {run};
}

std::string Text::displayedText() const { return supportRichText_ ? RichText::StripTags(text_) : text_; }

// A line may span several runs, so widths add up on the last entry until a newline opens another.
// At size 14, "ab" plus a bold "cd" is 14 + 15.4 = 29.4 wide.
std::vector<Text::LineSize> Text::MeasureLines() const {
  std::vector<LineSize> lines(1);
  // The least height of a line, which also gives blank lines their space. Smaller runs do not
  // shrink it; the tallest larger run raises it.
  const float baseHeight = static_cast<float>(fontSize_) * kLineHeight * lineSpacing_;
  lines.back().height = baseHeight;
  for (const UITextRun& run : runs()) {
    const float advance = run.fontSize * (run.bold ? kBoldAdvance : kAdvance);
    const float height = run.fontSize * kLineHeight * lineSpacing_;
    std::string_view rest = run.text;
    while (true) {
      const std::size_t nl = rest.find('\n');
      const std::string_view segment = rest.substr(0, nl);
      LineSize& line = lines.back();
      line.width += advance * static_cast<float>(CountCharacters(segment));
      // A run with no characters on this line must not raise it, as when a large run begins with a
      // newline.
      if (!segment.empty()) line.height = std::max(line.height, height);
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
      lines.push_back(LineSize{0.f, baseHeight});
    }
  }
  return lines;
}

float Text::preferredWidth() const {
  float width = 0.f;
  for (const LineSize& line : MeasureLines()) width = std::max(width, line.width);
  return width;
}

float Text::preferredHeight() const {
  // Uses the current width, so the width has to be settled before this height means anything. At
  // zero or less, wrapping is ignored.
  const float available = rectTransform().rect().width;
  float height = 0.f;
  for (const LineSize& line : MeasureLines()) {
    float rows = 1.f;
    if (horizontalOverflow_ == HorizontalWrapMode::Wrap && available > 0.f && line.width > available)
      rows = std::ceil(line.width / available);
    height += rows * line.height;
  }
  // MeasureLines() returns one line even for empty text, so that case is zeroed here.
  return text_.empty() ? 0.f : height;
}

void Text::PopulateDraw(std::vector<CanvasDrawItem>& items, const GraphicDrawContext& context) const {
  std::vector<UITextRun> styled = runs();
  if (styled.empty()) return;
  const auto corners = rectTransform().GetWorldCorners();
  // An upright box around the corners, whatever the rotation.
  float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
  for (const Vector3& c : corners) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y);
    yMax = std::max(yMax, c.y);
  }
  // Absolute, so a mirrored label keeps a positive font size.
  const float scale = std::fabs(rectTransform().lossyScale().y);
  for (UITextRun& run : styled) {
    run.fontSize *= scale;
    // Applied per run, so colours set by tags fade with the canvas too.
    run.color.a *= context.alpha;
  }
  const Vector2 fromTopLeft = AnchorFractionFromTopLeft(alignment_);
  UIText label;
  label.rect = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  // Flips the vertical fraction to count from the bottom: the top-left (0, 0) becomes (0, 1).
  label.alignment = {fromTopLeft.x, 1.f - fromTopLeft.y};
  label.runs = std::move(styled);
  label.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  label.lineSpacing = lineSpacing_;
  label.font = font_;
  CanvasDrawItem item;
  item.source = context.source;
  item.content = std::move(label);
  item.clipRect = context.clip;
  items.push_back(std::move(item));
}

}  // namespace engine
