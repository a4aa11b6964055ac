#pragma once

#include <map>
#include <string>

#include "engine/core/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// The stand-in art of the regular enemy templates (resource "Layouts/Enemies"), by template name:
// the body's colour and size, how high flying kinds hover, the contact box, and where the gun
// sits. The curves of the kinds are their own assets ("Curves/<Kind>", EnemyCurves).
class EnemyLayout : public engine::ScriptableObject {
 public:
  struct Art {
    engine::Color body = engine::Color::white();
    engine::Color detail = engine::Color::gray();  // gun, flame, wreck
    engine::Vector3 size{0.8f, 1.8f, 0.8f};       // the body's box
    float lift = 0.f;                              // height of the body's base above the floor
    engine::Vector3 gunAt{0.f, 1.1f, 0.5f};        // the gun's local position
  };

  std::map<std::string, Art, std::less<>> kinds;

  // The art of a template; the defaults (and an error) for one the layout does not name.
  const Art& Of(std::string_view templateName) const;

  // The shipped layout; an empty one (and an error) when it does not load.
  static const EnemyLayout& Shipped();

  // A bad entry throws (Resources logs it and gives no asset).
  void FromJson(const nlohmann::json& json) override;
};

// The named curves of one kind (resource "Curves/<Kind>"): each a list of keys, [time, value] or
// [time, value, inTangent, outTangent].
class EnemyCurves : public engine::ScriptableObject {
 public:
  std::map<std::string, engine::AnimationCurve, std::less<>> curves;

  // The curve of that name from "Curves/<kind>", or `fallback` with an error when it is missing.
  static engine::AnimationCurve Load(std::string_view kind, std::string_view name, engine::AnimationCurve fallback);

  void FromJson(const nlohmann::json& json) override;
};
