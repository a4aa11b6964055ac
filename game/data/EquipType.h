#pragma once

// The kind of an equipment item and of the slot that takes it.
enum class EquipType {
  None = -1,
  Weapon = 0,
  Armor = 1,
  Tech = 2,
  Drone = 3,
  Blueprint = 4,
};
