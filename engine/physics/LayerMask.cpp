/*
 * Keeps one table of 32 layer names for the whole process and searches it from layer 0 up to turn
 * names into numbers and mask bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

namespace {

using Names = std::array<std::string, LayerMatrix::kLayerCount>;

Names BuiltInNames() {
  Names names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

// Filled on the first call, so it is ready even for code that runs during static initialisation.
Names& names() {
  static Names n = BuiltInNames();
  return n;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  int mask = 0;
  for (std::string_view name : layerNames) {
    const int layer = NameToLayer(name);
    // "Default" and "Water" give 1 | 16 = 17. The shift is unsigned so that layer 31 can use the
    // top bit.
    if (layer >= 0) mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them.
  if (layerName.empty()) return -1;
  for (int layer = 0; layer < LayerMatrix::kLayerCount; ++layer) {
    // When two layers share a name, the lower one is found.
    if (names()[layer] == layerName) return layer;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (!LayerMatrix::IsValidLayer(layer)) return {};
  return names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (!LayerMatrix::IsValidLayer(layer)) {
    Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  names()[layer] = std::move(name);
}

void LayerMask::ResetNames() { names() = BuiltInNames(); }

}  // namespace engine
