/*
 * Checks the music and effects mute settings: setting one writes the mixer's volume parameter and
 * saves the choice to the stored preferences at once. Reading a mute takes the stored value, and
 * LoadPrefs applies the stored values to the mixer and writes them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/foundation/MixLevels.h"
#include "game/scenes/AudioTemplates.h"
#include "tests/game/foundation/AudioTestSupport.h"

using engine::PlayerPrefs;

namespace {

class AudioMixLevelsTest : public audiotest::AudioFixture {
 protected:
  void SetUp() override {
    // The base comes first because it resets the engine and points resources and preferences at
    // the test's own folder.
    AudioFixture::SetUp();
    game::RegisterAudioTemplates();
  }

  static float Decibels(const char* parameter) {
    // A start value that is neither 0 nor -80, so a failed read cannot pass for a real level.
    float value = 123.f;
    EXPECT_TRUE(MixLevels::Instance()->masterMixer->GetFloat(parameter, value));
    return value;
  }

  // What is on disk, read back as a fresh start would.
  int StoredOnDisk(const char* key) const {
    PlayerPrefs::ResetForTests(dir / "prefs");
    // -1 tells a missing key from a stored 0.
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : -1;
  }
};

// Member pointers let one loop run the same checks on both settings.
struct MuteCase {
  const char* key;
  const char* parameter;
  bool (MixLevels::*get)() const;
  void (MixLevels::*set)(bool);
};

const MuteCase kMutes[] = {
    {"musicMuted", "musicVol", &MixLevels::MusicMuted, &MixLevels::set_MusicMuted},
    {"sfxMuted", "sfxVol", &MixLevels::SfxMuted, &MixLevels::set_SfxMuted},
};

TEST_F(AudioMixLevelsTest, MutingWritesTheMixerAndSavesAtOnce) {
  for (const MuteCase& mute : kMutes) {
    SCOPED_TRACE(mute.key);
    MixLevels* mix = MixLevels::Instance();
    ASSERT_NE(mix, nullptr);
    ASSERT_TRUE(mix->masterMixer);

    (mix->*mute.set)(true);
    EXPECT_TRUE((mix->*mute.get)());
    // Muted is -80 dB and unmuted is 0 dB, the level the fixture's mixer starts with.
    EXPECT_FLOAT_EQ(Decibels(mute.parameter), -80.f);
    EXPECT_EQ(StoredOnDisk(mute.key), 1);

    (mix->*mute.set)(false);
    EXPECT_FALSE((mix->*mute.get)());
    EXPECT_FLOAT_EQ(Decibels(mute.parameter), 0.f);
    EXPECT_EQ(StoredOnDisk(mute.key), 0);
  }
}

TEST_F(AudioMixLevelsTest, WithoutStoredKeysNothingIsMutedAndLoadPrefsStoresZeros) {
  MixLevels* mix = MixLevels::Instance();
  EXPECT_FALSE(mix->MusicMuted());
  EXPECT_FALSE(mix->SfxMuted());
  mix->LoadPrefs();
  EXPECT_EQ(StoredOnDisk("musicMuted"), 0);
  EXPECT_EQ(StoredOnDisk("sfxMuted"), 0);
}

TEST_F(AudioMixLevelsTest, LoadPrefsAppliesStoredMutesAndOnlyOneMeansMuted) {
  PlayerPrefs::SetInt("musicMuted", 1);
  // Only exactly 1 counts as muted, so 2 reads as unmuted and LoadPrefs replaces it with 0.
  PlayerPrefs::SetInt("sfxMuted", 2);
  MixLevels* mix = MixLevels::Instance();
  EXPECT_TRUE(mix->MusicMuted());
  EXPECT_FALSE(mix->SfxMuted());
  mix->LoadPrefs();
  EXPECT_FLOAT_EQ(Decibels("musicVol"), -80.f);
  EXPECT_FLOAT_EQ(Decibels("sfxVol"), 0.f);
  EXPECT_EQ(StoredOnDisk("sfxMuted"), 0);
}

TEST_F(AudioMixLevelsTest, AMixerWithoutTheParameterIsLoggedAndTheSettingStillStored) {
  // Replaces the fixture's mixer before the first Instance() call, so the mixer that gets loaded
  // lacks sfxVol.
  Write("AudioMixers/MasterMixer", R"({"exposedParameters": {"musicVol": 0}})");
  MixLevels* mix = MixLevels::Instance();
  engine::LogCapture log;
  mix->set_SfxMuted(true);
  EXPECT_TRUE(log.Contains("exposes no \"sfxVol\"", engine::LogLevel::Error));
  EXPECT_TRUE(mix->SfxMuted());
}

}  // namespace
