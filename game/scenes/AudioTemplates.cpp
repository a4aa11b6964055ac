/*
 * Hands Resources two named builders, one per audio root. Each builder makes a new object, adds
 * its components and returns the root. The music source is set to loop before MusicManager joins
 * it on the same object, and MixLevels gets its master mixer from Resources at build time.
 */
#include "game/scenes/AudioTemplates.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/foundation/MixLevels.h"
#include "game/foundation/MusicManager.h"

namespace game {

void RegisterAudioTemplates() {
  engine::Resources::RegisterTemplate(MusicManager::pathToResources, [] {
    engine::GameObject* root = engine::GameObject::Create("MusicManager");
    engine::AudioSource* source = root->AddComponent<engine::AudioSource>();
    source->set_loop(true);
    root->AddComponent<MusicManager>();
    return root;
  });
  engine::Resources::RegisterTemplate(MixLevels::pathToResources, [] {
    engine::GameObject* root = engine::GameObject::Create("MixLevels");
    root->AddComponent<MixLevels>()->masterMixer = engine::Resources::Load<engine::AudioMixer>("AudioMixers/MasterMixer");
    return root;
  });
}

}  // namespace game
