#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "data/UserData.h"
#include "gameplay/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Mahjong {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = TestSupport::MakeEngine(Platform::Backend::Null);
    auto& o = engine->scene().CreateObject("Audio");
    audio = &o.AddComponent<AudioManager>(user);
    // A tenth of a second of silence.
    clip = engine->audio().CreateClip(std::vector<std::int16_t>(2 * 4410, 0), "blip");
  }
  General::UserData user;
  std::unique_ptr<Platform::Engine> engine;
  AudioManager* audio = nullptr;
  SoundClip clip;
};

TEST_F(AudioManagerTest, EffectsInOneFrameUseTwoPlayersThatComeBackAfterTheirClip) {
  audio->PlaySound(clip);
  audio->PlaySound(clip);
  EXPECT_EQ(audio->PlayerCount(), 2);
  EXPECT_EQ(audio->IdlePlayers(), 0);
  engine->StepSeconds(0.1f);
  EXPECT_EQ(audio->IdlePlayers(), 0);  // back 0.05 s after the clip's end
  engine->StepSeconds(0.1f);
  EXPECT_EQ(audio->IdlePlayers(), 2);
  audio->PlaySound(clip);
  EXPECT_EQ(audio->PlayerCount(), 2);  // reused, none made
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndMakesNoPlayer) {
  user.hasSound = false;
  audio->PlaySound(clip);
  EXPECT_EQ(audio->PlayerCount(), 0);
}

TEST_F(AudioManagerTest, MusicOffKeepsTheTrackStoppedUntilSwitchedOn) {
  user.hasMusic = false;
  audio->MusicSource().SetClip(clip);
  audio->UpdateMusic();
  EXPECT_FALSE(audio->MusicSource().IsPlaying());
  user.hasMusic = true;
  audio->UpdateMusic();
  EXPECT_TRUE(audio->MusicSource().IsPlaying());
}

}  // namespace
}  // namespace Mahjong
