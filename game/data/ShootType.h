#pragma once

// The mech's weapon looks, as the crosshair shows them.
enum class ShootType { Gun = 0, Machinegun = 1, Grenade = 2 };
