#pragma once

// The game's data assets from the content folder, with the asset manager woken over them, for the
// harnesses whose input meets them (title data, profile, saved run). Once per process.
namespace fuzz {

void LoadGameContent();

}  // namespace fuzz
