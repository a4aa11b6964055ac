/*
 * Names the kinds of damage and pairs each with its text.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// What hurt the mech (Player::DoDamage).
enum class DamageType { Unknown = 0, Projectile = 1, Melee = 2, Explosion = 3 };

// The argument's value is ignored; its type picks the overload. A new kind needs a row here and a
// larger array size.
constexpr std::array<std::pair<DamageType, std::string_view>, 4> EnumNames(DamageType) {
  return {{{DamageType::Unknown, "Unknown"},
           {DamageType::Projectile, "Projectile"},
           {DamageType::Melee, "Melee"},
           {DamageType::Explosion, "Explosion"}}};
}
