/*
 * Reads the run scene's layout from JSON over the values the object already holds. Each helper
 * gets the current value as its fallback, so a file may name just what it changes and an absent
 * key leaves its field alone. Shipped gives the loaded layout, or a default one if the resource
 * isn't there.
 */
#include "game/scenes/RunLayout.h"

#include <stdexcept>
#include <string>

#include "engine/core/Resources.h"
#include "game/foundation/EnumText.h"
#include "game/foundation/Utils.h"

namespace {

// A value that is present but not a string also gives the fallback, unlike in the vector readers
// below, where only a missing key does.
engine::Color ColorOf(const nlohmann::json& json, std::string_view key, engine::Color fallback) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? Utils::HexToColor(it->get<std::string>()) : fallback;
}

// A present key must hold at least three numbers: `at` throws on a shorter array, so {1, 2} is an
// error and not a partly filled vector.
engine::Vector3 Vec3(const nlohmann::json& json, std::string_view key, engine::Vector3 fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  return {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
}

engine::Vector2 Vec2(const nlohmann::json& json, std::string_view key, engine::Vector2 fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  return {it->at(0).get<float>(), it->at(1).get<float>()};
}

// Fields are read one by one, so an entry with only a "count" keeps the lifetime, colour and
// particles as they were.
void ReadEffect(const nlohmann::json& json, std::string_view key, RunLayout::EffectArt& art) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  art.count = it->value("count", art.count);
  art.lifetime = it->value("lifetime", art.lifetime);
  art.color = ColorOf(*it, "color", art.color);
  art.particles = it->value("particles", art.particles);
}

void ReadPlacement(const nlohmann::json& json, std::string_view key, RunLayout::Placement& placement) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  placement.position = Vec3(*it, "position", placement.position);
  placement.euler = Vec3(*it, "euler", placement.euler);
}

}  // namespace

const RunLayout& RunLayout::Shipped() {
  // Static, so the returned reference stays valid after the call when no layout is loaded.
  static const RunLayout fallback;
  const RunLayout* layout = engine::Resources::Load<RunLayout>("Layouts/GameScene");
  return layout ? *layout : fallback;
}

void RunLayout::FromJson(const nlohmann::json& json) {
  // An empty object stands in for each absent section, so the reads below need no branches: loops
  // run zero times and lookups give their fallbacks. It is a named local because the section
  // references may bind to it until the function ends.
  const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json& kinds = json.contains("bullets") ? json.at("bullets") : none;
  for (const auto& [name, art] : kinds.items()) {
    const auto type = EnumText::Parse<BulletType>(name);
    // A misspelt kind stops the load instead of being ignored. Kinds handled before it in the loop
    // have already been changed by then.
    if (!type || *type == BulletType::None) throw std::runtime_error("unknown bullet kind " + name);
    BulletArt& entry = bullets[*type];
    entry.count = art.value("count", entry.count);
    entry.radius = art.value("radius", entry.radius);
    entry.color = ColorOf(art, "color", entry.color);
    entry.trail = art.value("trail", entry.trail);
  }
  const nlohmann::json& effects = json.contains("effects") ? json.at("effects") : none;
  ReadEffect(effects, "muzzles", muzzles);
  ReadEffect(effects, "impacts", impacts);
  ReadEffect(effects, "blasts", blasts);
  ReadEffect(json, "cases", cases);
  // The speed is a field of the layout and not of the effect art, so ReadEffect doesn't cover it
  // and it is read separately from the same section.
  if (json.contains("cases")) caseSpeed = json.at("cases").value("speed", caseSpeed);
  napalmColor = ColorOf(json, "napalmColor", napalmColor);
  const nlohmann::json& cameras = json.contains("cameras") ? json.at("cameras") : none;
  ReadPlacement(cameras, "start", startCamera);
  ReadPlacement(cameras, "death", deathCamera);
  ReadPlacement(cameras, "arcade", arcadeCamera);
  // One field of view beside the three camera placements, not one for each of them.
  fieldOfView = cameras.value("fieldOfView", fieldOfView);
  const nlohmann::json& joystick = json.contains("joystick") ? json.at("joystick") : none;
  joystickAnchor = Vec2(joystick, "anchor", joystickAnchor);
  joystickSize = joystick.value("size", joystickSize);
  knobSize = joystick.value("knob", knobSize);
  joystickBaseColor = ColorOf(joystick, "baseColor", joystickBaseColor);
  joystickKnobColor = ColorOf(joystick, "knobColor", joystickKnobColor);
  referenceResolution = Vec2(json, "referenceResolution", referenceResolution);
  if (json.contains("floor")) floorSize = Vec3(json.at("floor"), "size", floorSize);
  targetArrowColor = ColorOf(json, "targetArrowColor", targetArrowColor);
  const nlohmann::json& art = json.contains("mech") ? json.at("mech") : none;
  mech.body = ColorOf(art, "body", mech.body);
  mech.gun = ColorOf(art, "gun", mech.gun);
  mech.ring = ColorOf(art, "ring", mech.ring);
  mech.pointer = ColorOf(art, "pointer", mech.pointer);
  mech.heal = ColorOf(art, "heal", mech.heal);
  mech.shield = ColorOf(art, "shield", mech.shield);
  mech.freeze = ColorOf(art, "freeze", mech.freeze);
}
