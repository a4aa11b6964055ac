#include "game/scenes/EnemyLayout.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "game/foundation/Utils.h"

namespace {

// A missing key gives the fallback, while a list of the wrong length throws with the key's name in
// the message.
engine::Vector3 Vec3(const nlohmann::json& json, std::string_view key, engine::Vector3 fallback) {
  const auto it = json.find(key);
  if (it == json.end()) return fallback;
  if (!it->is_array() || it->size() != 3) throw std::runtime_error(std::string(key) + " must hold three numbers");
  return {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
}

engine::Color ColorOf(const nlohmann::json& json, std::string_view key, engine::Color fallback) {
  const auto it = json.find(key);
  return it == json.end() ? fallback : Utils::HexToColor(it->get<std::string>());
}

// Takes two or four numbers: [0.5, 1] sets time and value, and [0.5, 1, 0, 2] adds the tangents.
// Three are refused, because one tangent alone would be ambiguous.
engine::Keyframe Key(const nlohmann::json& key) {
  if (!key.is_array() || (key.size() != 2 && key.size() != 4))
    throw std::runtime_error("a curve key must be [time, value] or [time, value, inTangent, outTangent]");
  if (key.size() == 2) return {key.at(0).get<float>(), key.at(1).get<float>()};
  return {key.at(0).get<float>(), key.at(1).get<float>(), key.at(2).get<float>(), key.at(3).get<float>()};
}

}  // namespace

// The result refers either to this layout's map or to a static default, so callers that outlive
// the layout must copy it.
const EnemyLayout::Art& EnemyLayout::Of(std::string_view templateName) const {
  static const Art fallback;
  const auto it = kinds.find(templateName);
  if (it != kinds.end()) return it->second;
  engine::Debug::LogError("EnemyLayout: no art for \"" + std::string(templateName) + "\"");
  return fallback;
}

const EnemyLayout& EnemyLayout::Shipped() {
  static const EnemyLayout fallback;
  const EnemyLayout* layout = engine::Resources::Load<EnemyLayout>("Layouts/Enemies");
  return layout ? *layout : fallback;
}

void EnemyLayout::FromJson(const nlohmann::json& json) {
  for (const auto& [name, entry] : json.items()) {
    // A fresh Art for each entry, so a field left out takes the struct's default and not the
    // previous entry's value.
    Art art;
    art.body = ColorOf(entry, "body", art.body);
    art.detail = ColorOf(entry, "detail", art.detail);
    art.size = Vec3(entry, "size", art.size);
    art.lift = entry.value("lift", art.lift);
    art.gunAt = Vec3(entry, "gunAt", art.gunAt);
    // A size of zero on one axis is enough to refuse the entry, since the contact box is made from
    // it.
    if (art.size.x <= 0.f || art.size.y <= 0.f || art.size.z <= 0.f) throw std::runtime_error(name + ": size must be above 0");
    if (art.lift < 0.f) throw std::runtime_error(name + ": lift must not be below 0");
    kinds[name] = art;
  }
}

// A missing asset and a missing name inside it both end at the error below. The curve is returned
// by value, so the caller keeps it independently of the asset.
engine::AnimationCurve EnemyCurves::Load(std::string_view kind, std::string_view name, engine::AnimationCurve fallback) {
  const std::string path = "Curves/" + std::string(kind);
  if (const EnemyCurves* set = engine::Resources::Load<EnemyCurves>(path)) {
    const auto it = set->curves.find(name);
    if (it != set->curves.end()) return it->second;
  }
  engine::Debug::LogError("EnemyCurves: " + path + " has no curve \"" + std::string(name) + "\"");
  return fallback;
}

void EnemyCurves::FromJson(const nlohmann::json& json) {
  for (const auto& [name, keys] : json.items()) {
    // Refusing an empty list here means that a curve found in the map has at least one key.
    if (!keys.is_array() || keys.empty()) throw std::runtime_error(name + ": a curve needs at least one key");
    std::vector<engine::Keyframe> frames;
    for (const auto& key : keys) frames.push_back(Key(key));
    curves[name] = engine::AnimationCurve(std::move(frames));
  }
}
