/*
 * Turns label markup into styled runs in one left-to-right pass. Parser keeps a current style, a
 * buffer of literal characters and a stack of open tags. Run() feeds the buffer and hands each
 * possible tag to ApplyTag(), which changes the style only after Flush() has turned the buffered
 * characters into a run. A tag that is refused falls back into the buffer as ordinary text, so
 * parsing has no error result. StripTags() reuses the same parse, which keeps its answer in step
 * with what Parse() yields.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine {
namespace {

enum class Tag { Bold, Italic, Color, Size };

constexpr std::string_view kNoParse = "<noparse>";
constexpr std::string_view kNoParseEnd = "</noparse>";

struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// Packed as red, green, blue, alpha from the high byte down, the order FromRgba() unpacks. Lookup
// compares exactly, so "Red" is not found.
constexpr std::array<NamedColor, 22> kNames{{
    {"aqua", 0x00ffffff},  {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},  {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},  {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff}, {"navy", 0x000080ff},     {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff}, {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff}, {"yellow", 0xffff00ff},
}};

Color FromRgba(std::uint32_t v) {
  return {static_cast<float>((v >> 24) & 0xff) / 255.f, static_cast<float>((v >> 16) & 0xff) / 255.f,
          static_cast<float>((v >> 8) & 0xff) / 255.f, static_cast<float>(v & 0xff) / 255.f};
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float size = 0.f;
  const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), size);
  // The whole value has to be a number: "12px" stops early and is refused. The negated comparison
  // also turns away NaN, and the finite check turns away "inf".
  if (error != std::errc() || end != v.data() + v.size() || !(size > 0.f) || !std::isfinite(size)) return std::nullopt;
  return size;
}

// Leaves the text out on purpose: two runs that differ only in text can be joined.
bool SameStyle(const UITextRun& a, const UITextRun& b) {
  return a.color == b.color && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic;
}

// Walks the text, applying tags to a style and handing out the literal pieces.
class Parser {
 public:
  explicit Parser(const UITextRun& base) : style_(base) { style_.text.clear(); }

  void Run(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      // Tested before ordinary tags, since ApplyTag() does not know noparse.
      if (text.substr(i, kNoParse.size()) == kNoParse) {
        // Literal up to the closing tag (or to the end when it is missing).
        const std::size_t from = i + kNoParse.size();
        const std::size_t close = text.find(kNoParseEnd, from);
        literal_ += text.substr(from, close == std::string_view::npos ? std::string_view::npos : close - from);
        i = close == std::string_view::npos ? text.size() : close + kNoParseEnd.size();
        continue;
      }
      if (text[i] == '<') {
        const std::size_t close = text.find('>', i + 1);
        // On refusal only the "<" becomes literal and scanning resumes one character later, so in
        // "<<b>" the first "<" is shown and the "<b>" after it still applies.
        if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      literal_ += text[i++];
    }
    Flush();
  }

  std::vector<UITextRun> runs;

 private:
  bool ApplyTag(std::string_view tag) {
    if (tag.empty()) return false;
    if (tag.front() == '/') return Close(tag.substr(1));
    const std::size_t eq = tag.find('=');
    const std::string_view key = tag.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
    // Edited as a copy, so a bad value can return false with the current style untouched.
    UITextRun next = style_;
    Tag kind;
    if (key == "b" && eq == std::string_view::npos) {
      kind = Tag::Bold;
      next.bold = true;
    } else if (key == "i" && eq == std::string_view::npos) {
      kind = Tag::Italic;
      next.italic = true;
    } else if (key == "color" && eq != std::string_view::npos) {
      const auto color = RichText::ParseColor(value);
      if (!color) return false;
      kind = Tag::Color;
      next.color = *color;
    } else if (key == "size" && eq != std::string_view::npos) {
      const auto size = ParseSize(value);
      if (!size) return false;
      kind = Tag::Size;
      next.fontSize = *size;
    } else {
      return false;
    }
    // The buffered text belongs to the old style, so it has to leave before style_ changes.
    Flush();
    // Saves the style from before the tag. After <size=20>a<size=30>b</size>, the close brings
    // back 20, not the base size.
    open_.emplace_back(kind, style_);
    style_ = next;
    return true;
  }

  bool Close(std::string_view name) {
    static constexpr std::pair<std::string_view, Tag> kClosers[] = {
        {"b", Tag::Bold}, {"i", Tag::Italic}, {"color", Tag::Color}, {"size", Tag::Size}};
    for (const auto& [closer, kind] : kClosers) {
      if (closer != name) continue;
      // Only the innermost tag may close: in "<b><i>x</b>" the "</b>" is refused and shown as
      // text.
      if (open_.empty() || open_.back().first != kind) return false;
      Flush();
      style_ = open_.back().second;
      open_.pop_back();
      return true;
    }
    return false;
  }

  void Flush() {
    if (literal_.empty()) return;
    // Joins text across tags that changed nothing in the end: "a<b></b>b" gives the single run
    // "ab".
    if (!runs.empty() && SameStyle(runs.back(), style_)) {
      runs.back().text += literal_;
    } else {
      UITextRun run = style_;
      run.text = literal_;
      runs.push_back(std::move(run));
    }
    literal_.clear();
  }

  UITextRun style_;
  std::string literal_;
  std::vector<std::pair<Tag, UITextRun>> open_;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  if (value.front() != '#') {
    for (const NamedColor& c : kNames)
      if (c.name == value) return FromRgba(c.rgba);
    return std::nullopt;
  }
  std::string hex(value.substr(1));
  // Short forms are widened first, so "#f80" becomes ff8800 and then, with opaque alpha added
  // below, ff8800ff.
  if (hex.size() == 3 || hex.size() == 4) {  // #rgb(a): each digit doubled
    std::string wide;
    for (char ch : hex) wide += std::string(2, ch);
    hex = wide;
  }
  if (hex.size() == 6) hex += "ff";
  if (hex.size() != 8) return std::nullopt;
  std::uint32_t rgba = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), rgba, 16);
  // A non-hex digit stops the conversion before the end, which refuses the colour.
  if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
  return FromRgba(rgba);
}

std::vector<UITextRun> RichText::Parse(std::string_view text, const UITextRun& base) {
  Parser parser(base);
  parser.Run(text);
  // A member of a local is not moved implicitly on return; without the move the runs would be
  // copied.
  return std::move(parser.runs);
}

std::string RichText::Escape(std::string_view text) {
  std::string escaped;
  // A lower bound only: each "<" grows to 20 characters.
  escaped.reserve(text.size());
  for (char ch : text) {
    if (ch == '<') {
      escaped += kNoParse;
      escaped += '<';
      escaped += kNoParseEnd;
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

std::string RichText::StripTags(std::string_view text) {
  std::string visible;
  for (const UITextRun& run : Parse(text, UITextRun{})) visible += run.text;
  return visible;
}

}  // namespace engine
