#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as a bit mask (bit n is layer n). Converts to and from int, the form the
// queries take. Layer names are the engine's built-in ones plus those the game gives.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}
  constexpr operator int() const { return value; }

  // The mask of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  // -1 for an unknown name.
  static int NameToLayer(std::string_view layerName);
  // Empty for an unnamed layer or one outside 0..31.
  static std::string LayerToName(int layer);
  // Names a layer (0..31); an empty name removes it. Layers outside the range log an error.
  static void SetLayerName(int layer, std::string name);
  // Back to the built-in names only.
  static void ResetNames();
};

}  // namespace engine
