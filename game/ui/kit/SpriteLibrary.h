#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

// The stand-in art of the menus and the run: every sprite name the data assets and screens use
// ("ui/icon_sc") maps, in <content>/sprites/sprites.json, to a flat colour and a glyph, drawn into
// a small texture the first time the name is asked for. A name that is not in the file gives a
// magenta stand-in with a question mark and one logged warning per name.
class SpriteLibrary {
 public:
  struct Entry {
    engine::Color color;
    std::string glyph;  // one UTF-8 character (or a short text); empty: the flat colour only
  };

  static constexpr int kSize = 64;  // pixels per side of each texture

  // The sprite of `name`, the same object every time; never null.
  static std::shared_ptr<engine::Sprite> Get(std::string_view name);
  // Whether the file names the sprite.
  static bool Has(std::string_view name);
  // The file's entry for the name, or null.
  static const Entry* Find(std::string_view name);
  // Every name of the file.
  static std::map<std::string, Entry, std::less<>> Entries();

  // <content>/sprites/sprites.json; the content folder is $VANTORRA_CONTENT when set, else the build's.
  static std::filesystem::path DefaultFile();
  // Reads another file (tests), forgetting what was made; an empty path returns to the default.
  static void SetFile(std::filesystem::path file);

 private:
  struct State;
  static State& state();
  static void EnsureLoaded();
  static std::shared_ptr<engine::Sprite> Make(std::string_view name, const Entry& entry);
};
