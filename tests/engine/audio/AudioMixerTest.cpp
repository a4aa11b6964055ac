/*
 * Checks the mixer's exposed decibel parameters and the loading of clips and mixers from JSON
 * assets. The first tests work on a mixer made in code. The asset tests write small files below a
 * temporary root, point Resources at it and load them by path, so the root must be set before any
 * load and is cleared again afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

using engine::AudioClip;
using engine::AudioMixer;

namespace {

TEST(AudioMixerTest, ExposedParametersKeepClampedDecibels) {
  auto mixer = AudioMixer::Create("Master");
  mixer->ExposeParameter("musicVol", 0.f);
  float value = 1.f;

  EXPECT_TRUE(mixer->SetFloat("musicVol", -80.f));
  ASSERT_TRUE(mixer->GetFloat("musicVol", value));
  EXPECT_FLOAT_EQ(value, -80.f);

  // A value that is too low is accepted and stored as the minimum, so SetFloat still returns true.
  EXPECT_TRUE(mixer->SetFloat("musicVol", -200.f));
  mixer->GetFloat("musicVol", value);
  EXPECT_FLOAT_EQ(value, AudioMixer::kMinDecibels);

  // NaN cannot be clamped to a sensible level, so it is refused and the earlier value stays.
  EXPECT_FALSE(mixer->SetFloat("musicVol", std::nanf("")));
  mixer->GetFloat("musicVol", value);
  EXPECT_FLOAT_EQ(value, AudioMixer::kMinDecibels);

  // Clearing goes back to the value given to ExposeParameter, here 0.
  EXPECT_TRUE(mixer->ClearFloat("musicVol"));
  mixer->GetFloat("musicVol", value);
  EXPECT_FLOAT_EQ(value, 0.f);
}

TEST(AudioMixerTest, UnknownParametersAreRefused) {
  auto mixer = AudioMixer::Create("Master");
  // Starting from 7 shows that a failed GetFloat leaves the caller's variable untouched.
  float value = 7.f;
  EXPECT_FALSE(mixer->SetFloat("sfxVol", -80.f));
  EXPECT_FALSE(mixer->GetFloat("sfxVol", value));
  EXPECT_FLOAT_EQ(value, 7.f);
  EXPECT_FALSE(mixer->HasParameter("sfxVol"));
}

TEST(AudioMixerTest, DecibelsToLinear) {
  EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(0.f), 1.f);
  EXPECT_NEAR(AudioMixer::DecibelsToLinear(-20.f), 0.1f, 1e-6f);
  // The usual formula, 10 to the power of dB / 20, gives 0.1 for -20 but would give 0.0001 here;
  // -80 counts as full silence instead.
  EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(-80.f), 0.f);
}

// Clips and mixers load as data assets.
class AudioAssetTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The process id and test name keep tests that run at the same time out of each other's files;
    // anything left at that path is removed first.
    root = std::filesystem::path(testing::TempDir()) /
           ("audio-assets-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Audio");
    engine::Resources::SetRoot(root);
  }
  void TearDown() override {
    engine::Resources::SetRoot({});
    engine::Engine::Reset();
  }
  void Write(const std::string& path, const std::string& text) const {
    // Asset paths carry no extension, so it is added here. The temporary stream closes at the end
    // of the statement, which puts the text on disk before a load.
    std::ofstream(root / (path + ".json")) << text;
  }
  std::filesystem::path root;
};

TEST_F(AudioAssetTest, ClipAndMixerReadTheirFields) {
  Write("Audio/Shot", R"({"length": 0.5, "frequency": 22050, "channels": 2})");
  Write("Audio/Master", R"({"exposedParameters": {"musicVol": -10, "sfxVol": 0}})");

  const AudioClip* clip = engine::Resources::Load<AudioClip>("Audio/Shot");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Shot");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // 0.5 s * 22050 = 11025: samples are counted per channel, not doubled for stereo.
  EXPECT_EQ(clip->samples(), 11025);
  EXPECT_EQ(clip->channels(), 2);

  const AudioMixer* mixer = engine::Resources::Load<AudioMixer>("Audio/Master");
  ASSERT_NE(mixer, nullptr);
  float value = 0.f;
  ASSERT_TRUE(mixer->GetFloat("musicVol", value));
  EXPECT_FLOAT_EQ(value, -10.f);
  EXPECT_TRUE(mixer->HasParameter("sfxVol"));
}

TEST_F(AudioAssetTest, BadAssetsAreLoggedAndNotLoaded) {
  struct Case {
    const char* path;
    const char* json;
    // Chooses the type to load: AudioClip when true, AudioMixer when false.
    bool clip;
  };
  const Case cases[] = {
      {"Audio/Negative", R"({"length": -1})", true},
      {"Audio/NoRate", R"({"length": 1, "frequency": 0})", true},
      {"Audio/Text", R"({"length": "long"})", true},
      {"Audio/ParamText", R"({"exposedParameters": {"musicVol": "loud"}})", false},
      {"Audio/ParamList", R"({"exposedParameters": ["musicVol"]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Write(c.path, c.json);
    // A new capture for each case lets the count prove that one bad asset logs exactly one error.
    engine::LogCapture log;
    const bool loaded = c.clip ? engine::Resources::Load<AudioClip>(c.path) != nullptr
                               : engine::Resources::Load<AudioMixer>(c.path) != nullptr;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  }
}

}  // namespace
