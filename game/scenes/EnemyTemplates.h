#pragma once

class EnemyLayout;

namespace game {

// The templates of the regular enemy kinds, named as their data's "prefab" asks for them
// ("_Enemy_Soldier", "_Enemy_SoldierFlamer", "_Enemy_SoldierGrenade", "_Enemy_SoldierMelee",
// "_Enemy_Drone", "_Enemy_Melee", "_Enemy_FlyingMelee", "_Enemy_Bee", "_Enemy_Jumper",
// "_Enemy_Turret", "_Enemy_TurretRadar"), and the radar's death effect.
void RegisterEnemyTemplates(const EnemyLayout& layout);
// With the shipped layout.
void RegisterEnemyTemplates();

}  // namespace game
