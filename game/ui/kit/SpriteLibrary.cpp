/*
 * Serves sprites by name, painting each one on first request from a JSON table of colours and
 * glyph texts. Get tries the cache of finished sprites, then Find, which loads the table once, and
 * Make paints the texture and rasterises the glyphs with stb_truetype. All of it shares one State.
 * SetFile resets the table and the cache but keeps the font, which is read at most once.
 */
#include "game/ui/kit/SpriteLibrary.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "game/data/DataJson.h"

namespace {

const engine::Color kUnknownColor{1.f, 0.f, 1.f, 1.f};
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The code points of a UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<int> CodePoints(std::string_view text) {
  std::vector<int> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length: 0 is one byte, 110 two, 1110 three and
    // 11110 four. Anything else, such as a stray continuation byte, gives 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      points.push_back(0xFFFD);
      // Only one byte is skipped, so decoding picks up again at the next possible lead byte.
      ++i;
      continue;
    }
    // The mask strips the length bits, and each following byte adds six more. For E2 82 AC, 0xE2 &
    // 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
    int point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

// The glyph colour that reads on the background: dark on light colours, white on dark ones.
engine::Color GlyphColor(engine::Color back) {
  // Green weighs most, as the eye sees it brightest: yellow scores 0.886 and gets the dark glyph,
  // while pure red scores 0.299 and gets white.
  const float luminance = 0.299f * back.r + 0.587f * back.g + 0.114f * back.b;
  return luminance > 0.6f ? engine::Color{0.1f, 0.1f, 0.12f, 1.f} : engine::Color{1.f, 1.f, 1.f, 1.f};
}

}  // namespace

struct SpriteLibrary::State {
  std::filesystem::path file;
  bool loaded = false;
  std::map<std::string, Entry, std::less<>> entries;
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> made;
  std::set<std::string, std::less<>> warned;
  // `font` points into these bytes, so they must stay in place and unchanged for as long as it is
  // used.
  std::vector<unsigned char> fontData;
  stbtt_fontinfo font{};
  bool fontTried = false;
  bool fontReady = false;
};

SpriteLibrary::State& SpriteLibrary::state() {
  static State s;
  return s;
}

std::filesystem::path SpriteLibrary::DefaultFile() {
  const char* content = std::getenv("VANTORRA_CONTENT");
  // A variable that is set but empty counts as unset.
  const std::filesystem::path dir = content && *content ? std::filesystem::path(content) : VANTORRA_CONTENT_DIR;
  return dir / "sprites" / "sprites.json";
}

void SpriteLibrary::SetFile(std::filesystem::path file) {
  State& s = state();
  s.file = std::move(file);
  // The next lookup reads the new file. Names are then drawn and warned about afresh, while
  // sprites already handed out live on through their shared pointers.
  s.loaded = false;
  s.entries.clear();
  s.made.clear();
  s.warned.clear();
}

void SpriteLibrary::EnsureLoaded() {
  State& s = state();
  if (s.loaded) return;
  // Set before reading, so a missing or broken file is reported once and not retried on every
  // lookup.
  s.loaded = true;
  const std::filesystem::path file = s.file.empty() ? DefaultFile() : s.file;
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // Reading through istreambuf_iterator leaves the stream's own flags alone, so this tells
    // whether the file could be opened.
    if (!in) throw DataJsonError("cannot read the file");
    const nlohmann::json json = DataJson::ParseObject(text);
    for (const auto& [name, value] : json.items()) {
      if (!value.is_object()) throw DataJsonError(name + ": not an object");
      Entry entry{kUnknownColor, {}};
      DataJson::Read(value, "color", entry.color);
      DataJson::Read(value, "glyph", entry.glyph);
      s.entries[name] = std::move(entry);
    }
  } catch (const DataJsonError& error) {
    engine::Debug::LogError("SpriteLibrary: " + file.string() + ": " + error.what());
    // Entries read before the error are dropped too, so a file counts as a whole or not at all.
    s.entries.clear();
  }
}

bool SpriteLibrary::Has(std::string_view name) { return Find(name) != nullptr; }

// The pointer leads into the map and stays valid until SetFile clears it.
const SpriteLibrary::Entry* SpriteLibrary::Find(std::string_view name) {
  EnsureLoaded();
  auto it = state().entries.find(name);
  return it == state().entries.end() ? nullptr : &it->second;
}

std::map<std::string, SpriteLibrary::Entry, std::less<>> SpriteLibrary::Entries() {
  EnsureLoaded();
  return state().entries;
}

std::shared_ptr<engine::Sprite> SpriteLibrary::Get(std::string_view name) {
  State& s = state();
  if (auto it = s.made.find(name); it != s.made.end()) return it->second;
  const Entry* entry = Find(name);
  if (!entry && s.warned.insert(std::string(name)).second)
    engine::Debug::LogWarning("SpriteLibrary: unknown sprite '" + std::string(name) + "', drawn as a stand-in");
  auto sprite = Make(name, entry ? *entry : Entry{kUnknownColor, "?"});
  s.made.emplace(std::string(name), sprite);
  return sprite;
}

namespace {

bool LoadFont(std::vector<unsigned char>& data, stbtt_fontinfo& font) {
  std::ifstream in(kFontFile, std::ios::binary);
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The empty check comes first because the stb calls read the data's header.
  if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    engine::Debug::LogWarning(std::string("SpriteLibrary: no font at ") + kFontFile + ", sprites show no glyphs");
    return false;
  }
  return true;
}

// Blends the glyphs of `text`, centred, into the texture's pixels.
void DrawGlyphs(const stbtt_fontinfo& font, std::string_view text, engine::Color color, engine::Texture2D& texture) {
  const std::vector<int> points = CodePoints(text);
  if (points.empty()) return;
  // One glyph gets 70% of the side, 44.8 pixels. Longer texts shrink by 0.75 per character: three
  // give 44.8 / 2.25, about 19.9 pixels.
  const float scale = stbtt_ScaleForPixelHeight(&font, SpriteLibrary::kSize * 0.7f / std::max<float>(1.f, points.size() * 0.75f));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  float width = 0.f;
  for (int point : points) {
    // Index 0 is the font's missing-glyph shape; it is still measured and drawn after the warning.
    if (stbtt_FindGlyphIndex(&font, point) == 0)
      engine::Debug::LogWarning("SpriteLibrary: the font has no glyph U+" + fmt::format("{:04X}", point) + " of '" +
                                std::string(text) + "'");
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, point, &advance, &bearing);
    width += advance * scale;
  }
  float penX = (SpriteLibrary::kSize - width) / 2.f;
  // `descent` is negative, so this centres the span from ascent to descent. If they scale to 40
  // and -10, the baseline lies at 47 and the span runs from 7 to 57 of 64.
  const float baseline = (SpriteLibrary::kSize + (ascent + descent) * scale) / 2.f;  // from the top
  for (int point : points) {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // A blank such as a space yields no pixels, so the loops do nothing, but the pen still
    // advances below. The bitmap is stb's allocation and is freed after use.
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, point, &w, &h, &xoff, &yoff);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = static_cast<int>(penX) + xoff + x;
        const int top = static_cast<int>(baseline) + yoff + y;
        const float coverage = bitmap[y * w + x] / 255.f;
        if (coverage <= 0.f) continue;
        const int py = SpriteLibrary::kSize - 1 - top;  // texture rows run from the bottom
        const engine::Color under = texture.GetPixel(px, py);
        // Coverage mixes the glyph colour into what is already there, which keeps edges smooth:
        // 0.5 lands halfway between the two. Touched pixels become opaque whatever the
        // background's alpha.
        texture.SetPixel(px, py, {under.r + (color.r - under.r) * coverage, under.g + (color.g - under.g) * coverage,
                                  under.b + (color.b - under.b) * coverage, 1.f});
      }
    stbtt_FreeBitmap(bitmap, nullptr);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, point, &advance, &bearing);
    penX += advance * scale;
  }
}

}  // namespace

std::shared_ptr<engine::Sprite> SpriteLibrary::Make(std::string_view name, const Entry& entry) {
  State& s = state();
  if (!s.fontTried) {
    // Marked before the attempt, so a missing font is warned about once and later sprites are
    // simply drawn without glyphs.
    s.fontTried = true;
    s.fontReady = LoadFont(s.fontData, s.font);
  }
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, engine::TextureFormat::RGBA32);
  std::vector<engine::Color> pixels(static_cast<std::size_t>(kSize) * kSize, entry.color);
  // The background must be in place before DrawGlyphs, which reads it back to blend.
  texture->SetPixels(pixels);
  if (s.fontReady && !entry.glyph.empty()) DrawGlyphs(s.font, entry.glyph, GlyphColor(entry.color), *texture);
  texture->Apply();
  return engine::Sprite::Create(texture, engine::Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, 100.f,
                                engine::Vector4::zero(), std::string(name));
}
