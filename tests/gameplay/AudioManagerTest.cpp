/*
 * Drives an AudioManager on the null backend, where stepping the engine moves game time on.
 * Effects go through PlaySound and a set of players that are reused once idle, while music goes
 * through UpdateBgMusic, UpdateMusic and a single music source. The tests flip the sound and music
 * flags in the shared user data and then look at player counts, read counts and the source's
 * state. Music reads finish on another thread, so tests call WaitForMusic before they look at a
 * loaded track.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "data/UserData.h"
#include "gameplay/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/LogCapture.h"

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
  // Steps frames until the track read is handed over (a bound, not a timing: the read runs on a thread).
  void WaitForMusic() {
    // At 5 ms a turn, 2000 turns give a stuck read at least ten seconds before the loop gives up.
    for (int i = 0; i < 2000 && audio->MusicLoading(); ++i) {
      engine->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A fatal assertion here leaves only this helper and the test goes on, so callers still check
    // the clip before they dereference it.
    ASSERT_FALSE(audio->MusicLoading());
  }
  // Declared before the engine and so destroyed after it; the manager sees flags that a test
  // changes here after SetUp.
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

// The tracks are the generated ones of this build.
TEST_F(AudioManagerTest, WithMusicOffNoTrackIsReadUntilMusicIsSwitchedOn) {
  user.hasMusic = false;
  audio->UpdateBgMusic("1_Classic");
  engine->StepFrames(3);
  EXPECT_EQ(audio->MusicReads(), 0);
  EXPECT_FALSE(audio->MusicSource().Clip());

  user.hasMusic = true;
  audio->UpdateMusic();
  // The count rises as soon as the read starts, before the track has arrived.
  EXPECT_EQ(audio->MusicReads(), 1);
  WaitForMusic();
  ASSERT_TRUE(audio->MusicSource().Clip());
  EXPECT_EQ(audio->MusicSource().Clip()->Name(), "BGM/1_Classic");
  EXPECT_GT(audio->MusicSource().Clip()->Length(), 1.f);
  EXPECT_TRUE(audio->MusicSource().IsPlaying());
}

TEST_F(AudioManagerTest, ATrackChangedWhileReadingEndsWithTheNewOneReadOnce) {
  audio->UpdateBgMusic("1_Classic");
  audio->UpdateBgMusic("2_Morning Tea");
  WaitForMusic();
  ASSERT_TRUE(audio->MusicSource().Clip());
  EXPECT_EQ(audio->MusicSource().Clip()->Name(), "BGM/2_Morning Tea");
  EXPECT_TRUE(audio->MusicSource().IsPlaying());
  audio->UpdateBgMusic("2_Morning Tea");
  // One read for each of the two tracks; asking again for the current one adds none.
  EXPECT_EQ(audio->MusicReads(), 2);
  EXPECT_TRUE(audio->MusicSource().IsPlaying());

  TestSupport::LogCapture log;
  audio->UpdateBgMusic("No Such Track");
  // The old track stops at the request itself, before the read of the new one has failed.
  EXPECT_FALSE(audio->MusicSource().IsPlaying());
  WaitForMusic();
  EXPECT_FALSE(audio->MusicSource().Clip());
  EXPECT_TRUE(log.ErrorContains("no music at BGM/No Such Track"));
}

}  // namespace
}  // namespace Mahjong
