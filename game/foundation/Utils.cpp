/*
 * Gathers stateless helpers: easing curves, keeping a position inside the stage, reading hex
 * colours and telling which scene is active. ClampLimits depends on the live StageManager and the
 * scene tests on the active scene; the others work from their arguments alone.
 */
#include "game/foundation/Utils.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "game/stage/StageManager.h"

using engine::Mathf;

namespace {

// `what` must not be empty, or the loop would never end. The search goes on from the cut, so a
// match formed across it stays: removing "0x" from "00xx" leaves "0x".
std::string RemoveAll(std::string text, std::string_view what) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

std::optional<int> HexByte(std::string_view text, std::size_t at) {
  const auto isHex = [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
  };
  // Both digits are checked first because from_chars would accept "-1" and would read "1g" as 1
  // without an error.
  if (at + 2 > text.size() || !isHex(text[at]) || !isHex(text[at + 1])) return std::nullopt;
  int value = 0;
  std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
  return value;
}

// The answer depends on the order of scenes in the build, so reordering them changes what
// InSplash, InMenu and InGame report.
bool ActiveSceneIs(int buildIndex) { return engine::SceneManager::GetActiveScene().buildIndex() == buildIndex; }

}  // namespace

float Utils::GetLerpTime(float t, LerpType lerpType) {
  // Maps t from 0 to 1 onto a quarter turn. At t = 0.5 EaseOut gives about 0.71 and EaseIn about
  // 0.29. t is not clamped.
  const float h = t * 3.1415927f * 0.5f;
  switch (lerpType) {
    case LerpType::EaseOut:
      return Mathf::Sin(h);
    case LerpType::EaseIn:
      return 1.f - Mathf::Cos(h);
    case LerpType::Exponential:
      return t * t;
    case LerpType::EaseOutExponential: {
      const float s = Mathf::Sin(h);
      return s * s;
    }
    case LerpType::EaseInExponential: {
      const float c = 1.f - Mathf::Cos(h);
      return c * c;
    }
    case LerpType::SmoothStep:
      return t * t * (3.f - 2.f * t);
    case LerpType::SmootherStep:
      return t * t * t * (t * (6.f * t - 15.f) + 10.f);
  }
  return t;
}

void Utils::ClampLimits(engine::Vector3& vec) {
  const StageManager* manager = StageManager::Instance();
  if (!manager) return;
  if (const Stage* stage = manager->ActiveStage()) {
    const float endZ = stage->endPosition.z - 1.f;
    if (vec.z > endZ) vec.z = endZ;
    // Tested last, so the start wins in a stage shorter than one unit.
    if (vec.z < stage->startPosition.z) vec.z = stage->startPosition.z;
  }
  // Looked up after z is clamped, because z picks the row: 3.7 uses row 3 and -0.5 uses row -1. A
  // row without edges leaves x alone.
  const auto edges = manager->stageEdges.find(Mathf::FloorToInt(vec.z));
  if (edges == manager->stageEdges.end()) return;
  // Keeps x one unit inside both edges: edges of -5 and 5 allow -4 to 4.
  const auto right = static_cast<float>(edges->second.y - 1);
  const auto left = static_cast<float>(edges->second.x + 1);
  if (vec.x > right) vec.x = right;
  if (vec.x <= left) vec.x = left;
}

engine::Color Utils::HexToColor(std::string_view hex) {
  const std::string text = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
  const auto r = HexByte(text, 0), g = HexByte(text, 2), b = HexByte(text, 4);
  // Only a text of eight characters carries its own alpha; "#ff8000" gives 1, about 0.5, 0 and an
  // alpha of 1.
  const auto a = text.size() == 8 ? HexByte(text, 6) : std::optional<int>(255);
  if (!r || !g || !b || !a) {
    engine::Debug::LogError("Utils.HexToColor: \"" + std::string(hex) + "\" is not a hex colour");
    return engine::Color::white();
  }
  return {static_cast<float>(*r) / 255.f, static_cast<float>(*g) / 255.f, static_cast<float>(*b) / 255.f,
          static_cast<float>(*a) / 255.f};
}

bool Utils::InSplash() { return ActiveSceneIs(0); }

bool Utils::InMenu() { return ActiveSceneIs(1); }

bool Utils::InGame() { return ActiveSceneIs(2); }
