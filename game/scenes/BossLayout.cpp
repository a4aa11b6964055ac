/*
 * Reads the bosses' settings from JSON into plain structs and checks them on the way. FromJson
 * splits the document into sections and passes them to the readers, which start from the struct
 * defaults and replace what the JSON names. A value out of range throws, so a layout that loads
 * needs no second check of its sizes or phases. Shipped gives callers the loaded asset, or a
 * default one if there is none.
 */
#include "game/scenes/BossLayout.h"

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/math/MathJson.h"
#include "game/foundation/Utils.h"

namespace {

// A missing key keeps the fallback, but a key that holds something other than a string throws.
engine::Color ColorAt(const nlohmann::json& json, const char* key, engine::Color fallback) {
  const auto it = json.find(key);
  return it == json.end() ? fallback : Utils::HexToColor(it->get<std::string>());
}

BossLayout::Body ReadBody(const nlohmann::json& json) {
  BossLayout::Body body;
  body.radius = json.value("radius", body.radius);
  body.height = json.value("height", body.height);
  body.color = ColorAt(json, "color", body.color);
  if (body.radius <= 0.f || body.height <= 0.f) throw std::runtime_error("a body's radius and height must be above 0");
  return body;
}

// A gun must have a position, since at() throws without one; a missing yaw means 0.
BossLayout::Walker ReadWalker(const nlohmann::json& json) {
  BossLayout::Walker walker;
  walker.body = ReadBody(json);
  walker.gunColor = ColorAt(json, "gunColor", walker.gunColor);
  for (const auto& gun : json.value("guns", nlohmann::json::array()))
    walker.guns.push_back({gun.at("position").get<engine::Vector3>(), gun.value("yaw", 0.f)});
  return walker;
}

BossLayout::Splitter ReadSplitter(const nlohmann::json& json) {
  BossLayout::Splitter s;
  s.body = ReadBody(json);
  s.splitCount = json.value("splitCount", s.splitCount);
  s.sizes = json.value("sizes", s.sizes);
  s.speeds = json.value("speeds", s.speeds);
  for (const auto& hex : json.value("colors", nlohmann::json::array())) s.colors.push_back(Utils::HexToColor(hex.get<std::string>()));
  // This has to run before the cast below: a splitCount of -1 would wrap to the largest size, and
  // adding 1 would give 0 phases, which any list satisfies.
  if (s.splitCount < 0 || s.splitCount > BossLayout::kMaxSplits)
    throw std::runtime_error("the Splitter's splitCount must lie in 0.." + std::to_string(BossLayout::kMaxSplits));
  // The unsplit boss counts as a phase too, so 3 splits need 4 sizes and 4 speeds. Longer lists
  // are accepted, and the number of colours is not checked.
  const auto phases = static_cast<std::size_t>(s.splitCount) + 1;
  if (s.sizes.size() < phases || s.speeds.size() < phases)
    throw std::runtime_error("the Splitter's sizes and speeds need splitCount + 1 = " + std::to_string(phases) + " entries");
  return s;
}

}  // namespace

const BossLayout& BossLayout::Shipped() {
  static const BossLayout fallback;
  const BossLayout* layout = engine::Resources::Load<BossLayout>("Layouts/Bosses");
  if (!layout) engine::Debug::LogError("BossLayout: \"Layouts/Bosses\" does not load; stand-in bosses");
  return layout ? *layout : fallback;
}

void BossLayout::FromJson(const nlohmann::json& json) {
  // Stands in for a missing section, so that the readers fall back to their defaults. It must
  // outlive the lambda's results, which are references to it or into json.
  const nlohmann::json none = nlohmann::json::object();
  const auto section = [&](const char* key) -> const nlohmann::json& {
    const auto it = json.find(key);
    return it == json.end() ? none : *it;
  };
  mecha = ReadWalker(section("mecha"));
  dashDuration = section("mecha").value("dashDuration", dashDuration);
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(dashDuration > 0.f)) throw std::runtime_error("the Mecha's dashDuration must be above 0");
  // Comparing the two iterators is valid because section returns a reference to the same object
  // each time; with copies they would belong to different containers.
  if (const auto it = section("mecha").find("dashCurve"); it != section("mecha").end()) dashCurve = it->get<engine::AnimationCurve>();
  ballMecha = ReadWalker(section("ballMecha"));
  acceleration = section("ballMecha").value("acceleration", acceleration);
  bomber = ReadBody(section("bomber"));
  splitter = ReadSplitter(section("splitter"));
}
