/*
 * Keeps one track current and drives a single audio source with it. Awake fills the track table
 * that Switch later reads. Play reaches Switch at once and FadeoutAndPlay reaches it through the
 * FadeOut routine, and a request for a different track stops a running fade first, so two fades
 * never compete for the volume.
 */
#include "game/foundation/MusicManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/foundation/MixLevels.h"

namespace {
constexpr const char* kFadeRoutine = "FadeOut";
}

void MusicManager::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) engine::Debug::LogError("MusicManager: '" + gameObject().name() + "' has no AudioSource");
  for (TrackData* track : engine::Resources::LoadAll<TrackData>("MusicTracks")) tracks[track->type] = track;
  if (MixLevels* mix = MixLevels::Instance()) mix->LoadPrefs();
}

void MusicManager::Play(TrackType track) {
  if (track == currentTrack) return;
  fade_.Stop();
  Switch(track);
}

void MusicManager::FadeoutAndPlay(TrackType track) {
  if (track == currentTrack) return;
  fade_.Stop();
  fade_ = StartRoutine(kFadeRoutine, FadeOut(track));
}

bool MusicManager::isFading() const { return !fade_.done(); }

engine::Routine MusicManager::FadeOut(TrackType track) {
  float volume = audioSource ? audioSource->volume() : 0.f;
  // From volume 1 at 0.1 per second this takes about ten seconds. A source already at 0, or no
  // source, skips the loop and switches at once.
  while (volume > 0.f) {
    if (audioSource) audioSource->set_volume(volume);
    volume -= kFadeSpeed * engine::Time::deltaTime;
    co_await engine::NextFrame{};
  }
  // Any Play during the fade has stopped it, so the current track is still the one it left.
  Switch(track);
}

void MusicManager::Switch(TrackType track) {
  currentTrack = track;
  if (!audioSource) return;
  auto it = tracks.find(track);
  if (it == tracks.end() || !it->second) {
    audioSource->Stop();
    return;
  }
  const TrackData& data = *it->second;
  audioSource->set_clip(data.clip.get());
  audioSource->set_loop(data.loop);
  // Also undoes the fade, which left the source close to silent.
  audioSource->set_volume(data.volume);
  audioSource->Play();
}
