#pragma once

// How the next login identifies the player (stored as its number).
enum class LoginType { deviceId = 0, social = 1, custom = 2 };
