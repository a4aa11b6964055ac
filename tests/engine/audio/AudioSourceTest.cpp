/*
 * Checks how an AudioSource plays its clip and its overlapping one-shots as engine frames pass.
 * Nothing is heard or measured as sound: the tests step the engine by fixed durations and read
 * back position, play count and the one-shot list. The fixture owns the clips, while the source
 * belongs to its GameObject and is gone after an engine reset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

namespace {

class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come first, since it destroys existing objects and would take the new
    // source with it.
    Engine::Reset();
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override { Engine::Reset(); }

  static void Frames(int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) Engine::Step(dt);
  }

  // Held here for the whole test because the source is only given a plain pointer.
  std::shared_ptr<AudioClip> song = AudioClip::Create("song", 1.0f);
  std::shared_ptr<AudioClip> blip = AudioClip::Create("blip", 0.25f);
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayRunsTheClipToItsEndOnRealTime) {
  source->set_clip(song.get());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  engine::Time::timeScale = 0.f;  // a paused game keeps its music
  Frames(5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  // Eleven frames make 1.1 s; stopping at exactly 1.0 s would leave the result to float rounding.
  Frames(6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 1);
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchScalesProgress) {
  source->set_clip(song.get());
  source->set_loop(true);
  source->set_pitch(2.f);
  source->Play();
  Frames(6);  // 0.6 s at double speed: 1.2 s into a 1 s clip
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrWhileDisabled) {
  // Without a clip Play does nothing, and the attempt is not counted either.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 0);

  source->set_clip(song.get());
  // Disabling refuses both kinds of playback, even though a clip is now set.
  source->set_enabled(false);
  engine::LogCapture log;
  source->Play();
  source->PlayOneShot(blip.get());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->oneShots().empty());
  EXPECT_TRUE(log.Contains("disabled audio source", engine::LogLevel::Warning));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectOrChangingTheClipStopsPlayback) {
  source->set_clip(song.get());
  source->Play();
  source->PlayOneShot(blip.get());
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->oneShots().empty());

  source->gameObject().SetActive(true);
  source->Play();
  // Setting another clip stops playback rather than carrying on with the new one.
  source->set_clip(blip.get());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndWithTheirClips) {
  source->set_clip(song.get());
  source->Play();
  source->PlayOneShot(blip.get(), 0.5f);
  // One frame between the two gives the one-shots different ages, so only the older one ends
  // below.
  Frames(1);
  source->PlayOneShot(blip.get());
  ASSERT_EQ(source->oneShots().size(), 2u);
  EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, 0.5f);
  Frames(2);  // the first ends at 0.25 s, the second is 0.2 s in
  ASSERT_EQ(source->oneShots().size(), 1u);
  EXPECT_NEAR(source->oneShots()[0].time, 0.2f, 1e-4f);
  EXPECT_TRUE(source->isPlaying());  // one-shots leave the played clip alone

  // Unlike the end of a single one-shot, Stop ends everything the source is playing.
  source->Stop();
  EXPECT_TRUE(source->oneShots().empty());
}

TEST_F(AudioSourceTest, BadValuesAreRefusedOrClamped) {
  engine::LogCapture log;
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("null clip", engine::LogLevel::Error));

  source->set_volume(1.5f);
  EXPECT_FLOAT_EQ(source->volume(), 1.f);
  source->set_volume(-0.5f);
  EXPECT_FLOAT_EQ(source->volume(), 0.f);
  // NaN must not reach the stored volume, which stays at 0.
  source->set_volume(std::nanf(""));
  EXPECT_FLOAT_EQ(source->volume(), 0.f);
  source->set_pitch(9.f);
  EXPECT_FLOAT_EQ(source->pitch(), 3.f);
}

TEST_F(AudioSourceTest, AClipThatIsDestroyedEndsItsPlayback) {
  auto shortLived = AudioClip::Create("gone", 5.f);
  source->set_clip(shortLived.get());
  source->Play();
  source->PlayOneShot(shortLived.get());
  // Drops the only owner. The source notices at once for its clip, while the one-shot list is
  // checked after the next frame.
  shortLived.reset();
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  EXPECT_TRUE(source->oneShots().empty());
}

}  // namespace
