/*
 * Keeps each mute in two places: as 1 or 0 in the stored settings and as a level on the mixer.
 * Both setters go through SetMuted, and LoadPrefs sends the stored values back along the same
 * path.
 */
#include "game/foundation/MixLevels.h"

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"

namespace {

constexpr const char* kMusicKey = "musicMuted";
constexpr const char* kSfxKey = "sfxMuted";

// A key that was never stored reads as not muted.
bool StoredMute(const char* key) { return engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key) == 1; }

}  // namespace

bool MixLevels::MusicMuted() const { return StoredMute(kMusicKey); }

void MixLevels::set_MusicMuted(bool muted) { SetMuted(kMusicKey, "musicVol", muted); }

bool MixLevels::SfxMuted() const { return StoredMute(kSfxKey); }

void MixLevels::set_SfxMuted(bool muted) { SetMuted(kSfxKey, "sfxVol", muted); }

void MixLevels::LoadPrefs() {
  set_MusicMuted(MusicMuted());
  set_SfxMuted(SfxMuted());
}

void MixLevels::SetMuted(const char* key, const char* parameter, bool muted) {
  if (!masterMixer) {
    engine::Debug::LogError("MixLevels: no master mixer to set \"" + std::string(parameter) + "\" on");
  } else if (!masterMixer->SetFloat(parameter, muted ? kMutedDecibels : 0.f)) {
    engine::Debug::LogError("MixLevels: the mixer '" + masterMixer->name() + "' exposes no \"" + parameter + "\"");
  }
  // Stored even when the mixer could not be set, so the choice is kept and a later LoadPrefs can
  // apply it.
  engine::PlayerPrefs::SetInt(key, muted ? 1 : 0);
  engine::PlayerPrefs::Save();
}
