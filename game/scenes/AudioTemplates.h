#pragma once

namespace game {

// Registers the templates "_MusicManager" (an audio source with the MusicManager) and "_MixLevels"
// (the MixLevels with the master mixer of the resources, "AudioMixers/MasterMixer").
void RegisterAudioTemplates();

}  // namespace game
