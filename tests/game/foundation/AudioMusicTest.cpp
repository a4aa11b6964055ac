/*
 * Checks the music manager: Play switches tracks at once, while FadeoutAndPlay lowers the volume
 * first and changes the track only when the fade ends. Asking for the current track again does
 * nothing, and a Play during a fade cancels it. The tests step the engine in frames of 0.1 s and
 * measure fades by counting them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/foundation/MixLevels.h"
#include "game/foundation/MusicManager.h"
#include "game/scenes/AudioTemplates.h"
#include "tests/game/foundation/AudioTestSupport.h"

namespace {

class AudioMusicTest : public audiotest::AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    game::RegisterAudioTemplates();
    Clip("home", 60.f);
    Clip("game", 60.f);
    Clip("over", 8.f);
    Write("MusicTracks/Home", R"({"type": "Home", "clip": "Clips/home", "volume": 0.5})");
    Write("MusicTracks/Game", R"({"type": "Game", "clip": "Clips/game", "volume": 0.8})");
    // Without a volume entry the track plays at 1. Boss gets no file at all, which a later test
    // relies on.
    Write("MusicTracks/GameOver", R"({"type": "GameOver", "clip": "Clips/over", "loop": false})");
  }

  MusicManager* Music() {
    MusicManager* music = MusicManager::Instance();
    // EXPECT, because ASSERT can only be used in functions that return void.
    EXPECT_NE(music, nullptr);
    return music;
  }
  engine::AudioSource& Source() { return *Music()->audioSource; }

  // Frames of 0.1 s until `done`, at most `limit`; the number of frames run.
  static int FramesUntil(const std::function<bool()>& done, int limit = 400) {
    int frames = 0;
    // The limit keeps a fade that does not finish from hanging the test.
    while (!done() && frames < limit) {
      engine::Engine::Step(0.1f);
      ++frames;
    }
    return frames;
  }
};

TEST_F(AudioMusicTest, PlayingTheSameTrackTwiceStartsItOnce) {
  Music()->Play(TrackType::Home);
  Music()->Play(TrackType::Home);
  EXPECT_EQ(Music()->currentTrack, TrackType::Home);
  EXPECT_EQ(Source().playCount(), 1);
  ASSERT_NE(Source().clip(), nullptr);
  EXPECT_EQ(Source().clip()->name(), "home");
  EXPECT_TRUE(Source().loop());
  EXPECT_FLOAT_EQ(Source().volume(), 0.5f);

  Music()->Play(TrackType::GameOver);
  EXPECT_EQ(Source().playCount(), 2);
  EXPECT_FALSE(Source().loop());
  EXPECT_FLOAT_EQ(Source().volume(), 1.f);
}

TEST_F(AudioMusicTest, FadeFromHalfVolumeSwitchesAfterAboutFiveSeconds) {
  Music()->Play(TrackType::Home);  // volume 0.5
  Music()->FadeoutAndPlay(TrackType::Game);
  EXPECT_EQ(Music()->currentTrack, TrackType::Home);  // changes only at the end
  float last = Source().volume();
  bool falling = true;
  const int frames = FramesUntil([&] {
    // Stops before the volume is compared, since the new track starts at 0.8 and would look like a
    // rise.
    if (Music()->currentTrack == TrackType::Game) return true;
    falling = falling && Source().volume() <= last;
    last = Source().volume();
    return false;
  });
  EXPECT_TRUE(falling);
  // The volume falls by 0.1 per second, so 0.5 takes 5 s, or 50 frames; the two extra leave room
  // for rounding and the switch itself.
  EXPECT_GE(frames, 50);
  EXPECT_LE(frames, 52);
  EXPECT_EQ(Source().clip()->name(), "game");
  EXPECT_FLOAT_EQ(Source().volume(), 0.8f);
  EXPECT_FALSE(Music()->isFading());
}

TEST_F(AudioMusicTest, PlayDuringAFadeStopsItAndSwitchesAtOnce) {
  Music()->Play(TrackType::Home);
  Music()->FadeoutAndPlay(TrackType::Game);
  // The condition is never met, so this runs exactly 10 frames, or 1 s, and leaves the fade
  // unfinished.
  FramesUntil([] { return false; }, 10);
  Music()->Play(TrackType::Boss);  // no data: the music stops, Boss is current
  EXPECT_FALSE(Music()->isFading());
  EXPECT_EQ(Music()->currentTrack, TrackType::Boss);
  EXPECT_FALSE(Source().isPlaying());
  // Ten seconds are longer than the rest of the fade, so a fade still running would have switched
  // to Game by now.
  FramesUntil([] { return false; }, 100);
  EXPECT_EQ(Music()->currentTrack, TrackType::Boss);

  const int plays = Source().playCount();
  // Boss counts as the current track even without data, so neither call starts anything.
  Music()->Play(TrackType::Boss);
  Music()->FadeoutAndPlay(TrackType::Boss);
  EXPECT_FALSE(Music()->isFading());
  EXPECT_EQ(Source().playCount(), plays);
}

TEST_F(AudioMusicTest, FadingAgainForTheSameTrackRestartsFromTheCurrentVolume) {
  Music()->Play(TrackType::Home);
  Music()->FadeoutAndPlay(TrackType::Game);
  FramesUntil([] { return false; }, 20);  // about 0.3 left
  Music()->FadeoutAndPlay(TrackType::Game);
  // Two seconds took 0.2 off the volume, and the remaining 0.3 needs about 30 frames. A restart
  // from 0.5 would need about 50.
  const int frames = FramesUntil([&] { return Music()->currentTrack == TrackType::Game; });
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
}

TEST_F(AudioMusicTest, WakingAppliesTheStoredMutes) {
  engine::PlayerPrefs::SetInt("musicMuted", 1);
  // The first access creates the manager, and its waking applies the stored mutes; the key must be
  // stored before that.
  ASSERT_NE(Music(), nullptr);
  float decibels = 0.f;
  ASSERT_TRUE(MixLevels::Instance()->masterMixer->GetFloat("musicVol", decibels));
  EXPECT_FLOAT_EQ(decibels, -80.f);
  // The missing effects key was written as 0 in the process; -1 would mean that it is still
  // absent.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("sfxMuted", -1), 0);
}

}  // namespace
