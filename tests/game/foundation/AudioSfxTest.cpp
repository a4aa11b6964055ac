/*
 * Checks the sound effects manager, which reads effect files from the resources folder, looks them
 * up by type and plays them as one-shots on its audio source. The files are written before a
 * manager is placed. It also checks that only one manager lives at a time.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/SoundFxManager.h"
#include "tests/game/foundation/AudioTestSupport.h"

using engine::GameObject;

namespace {

class AudioSfxTest : public audiotest::AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    Clip("shot", 0.2f);
    Clip("shot2", 0.3f);
    Clip("buy", 0.4f);
    // Two files share the type GunShot and differ in clip and volume, so the test can tell which
    // one is used: the later by name, b_GunShot.
    Write("Sfx/a_GunShot", R"({"type": "GunShot", "clip": "Clips/shot", "volume": 0.7, "randomPitch": 0.2})");
    Write("Sfx/b_GunShot", R"({"type": "GunShot", "clip": "Clips/shot2", "volume": 0.6, "randomPitch": 0.2})");
    // The type may also be given as a number; 101 is found as UIButtonBuy below.
    Write("Sfx/Buy", R"({"type": 101, "clip": "Clips/buy", "randomPitch": 0})");
    Write("Sfx/Silent", R"({"type": "DropXP"})");
  }

  static SoundFxManager* Place(const char* name) {
    GameObject* go = GameObject::Create(name);
    // The source is added first so that the manager finds it on waking, which happens as soon as
    // it is added.
    go->AddComponent<engine::AudioSource>();
    return go->AddComponent<SoundFxManager>();
  }
};

TEST_F(AudioSfxTest, PlaysTheLaterAssetOfATypeOnceWithARandomPitch) {
  SoundFxManager* sfx = Place("Sounds");
  ASSERT_EQ(SoundFxManager::Instance(), sfx);
  engine::AudioSource& source = *sfx->audioSource;
  // The pitch is random within 1 ± 0.2, so several draws are checked against 0.8 and 1.2.
  for (int i = 0; i < 20; ++i) {
    sfx->PlaySfx(Sfx::GunShot);
    EXPECT_GE(source.pitch(), 0.8f);
    EXPECT_LE(source.pitch(), 1.2f);
  }
  ASSERT_FALSE(source.oneShots().empty());
  EXPECT_EQ(source.oneShots().back().clip->name(), "shot2");
  EXPECT_FLOAT_EQ(source.oneShots().back().volumeScale, 0.6f);

  sfx->PlaySfx(Sfx::UIButtonBuy);
  EXPECT_EQ(source.oneShots().back().clip->name(), "buy");
  EXPECT_FLOAT_EQ(source.oneShots().back().volumeScale, 1.f);
  // A randomPitch of 0 must set the pitch back to exactly 1, whatever the last shot left behind.
  EXPECT_FLOAT_EQ(source.pitch(), 1.f);
}

TEST_F(AudioSfxTest, MissingEffectsAreLoggedAndEffectsWithoutClipsPlayNothing) {
  SoundFxManager* sfx = Place("Sounds");
  engine::LogCapture log;
  sfx->PlaySfx(Sfx::None);
  EXPECT_TRUE(log.Contains("undefined sfx None"));
  sfx->PlaySfx(Sfx::Perfect);
  EXPECT_TRUE(log.Contains("undefined sfx Perfect"));
  // This effect has a file but no clip, so it is found and yet adds no one-shot.
  sfx->PlaySfx(Sfx::DropXP);
  EXPECT_TRUE(sfx->audioSource->oneShots().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(AudioSfxTest, ASecondCopyDestroysItselfWhileTheFirstLives) {
  SoundFxManager* first = Place("First");
  Place("Second");
  EXPECT_EQ(SoundFxManager::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<SoundFxManager>().size(), 1u);

  // Once the first manager is destroyed its place is free, and the next one placed takes over.
  engine::DestroyImmediate(first->gameObject());
  SoundFxManager* third = Place("Third");
  EXPECT_EQ(SoundFxManager::Instance(), third);
}

}  // namespace
