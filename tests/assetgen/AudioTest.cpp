/*
 * Reads the generated WAV files back from the build tree and checks their length, level, quiet
 * ends and, for music, a smooth loop point. Clips must be mono and tracks stereo, both at 44100
 * Hz. Two further tests render the sound again in memory and compare it with the file, so they
 * fail if the generator's output varies between runs or the files are out of date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Music.h"
#include "Sounds.h"
#include "Wav.h"
#include "assetgen/GeneratedAssets.h"

namespace {

using AssetGen::Samples;
using AssetGen::WavData;

// Covers from `from` up to but not including `to`. The sum is a double because a whole track adds
// over a million squares, and an empty range gives 0 instead of dividing by zero.
float Rms(const Samples& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, to - from)));
}

float Peak(const Samples& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

// The sound bank's clips by the names the game asks for, with the longest each may run.
TEST(Sounds, TheEightClipsAreShortCleanAndStartAndEndAtRest) {
  const std::pair<const char*, float> clips[] = {{"clickBtn", 0.15f}, {"hint", 1.0f},        {"select", 0.3f},
                                                 {"stuck", 0.5f},     {"undo", 0.6f},        {"tileClapping", 0.6f},
                                                 {"win", 3.0f},       {"tileDropping", 1.0f}};
  for (const auto& [name, longest] : clips) {
    SCOPED_TRACE(name);
    const WavData wav = AssetGen::ReadWav(TestSupport::Root() / "Sounds" / (std::string(name) + ".wav"));
    EXPECT_EQ(wav.sampleRate, 44100);
    ASSERT_EQ(wav.channels.size(), 1u);
    const Samples& s = wav.channels[0];
    const float seconds = static_cast<float>(s.size()) / wav.sampleRate;
    EXPECT_GT(seconds, 0.04f);
    EXPECT_LE(seconds, longest);
    const float peak = Peak(s);
    EXPECT_LE(peak, 0.99f) << "no headroom: the clip may clip";
    EXPECT_GE(peak, 0.3f) << "too quiet";
    EXPECT_LT(std::abs(s.front()), 0.01f) << "starts with a click";
    EXPECT_LT(std::abs(s.back()), 0.01f) << "ends with a click";
    // The last 220 samples are about 5 ms. Their level catches a cut that happens to fall on a
    // zero crossing, which the single last sample would not show.
    EXPECT_LT(Rms(s, s.size() - 220, s.size()), 0.05f) << "cut off while still loud";
  }
}

TEST(Sounds, ClipsAreTheSameOnEveryBuild) {
  for (const AssetGen::SoundClip& clip : AssetGen::SoundClips()) {
    const Samples fresh = AssetGen::MakeSound(clip.name);
    const WavData wav = AssetGen::ReadWav(TestSupport::Root() / "Sounds" / (clip.name + ".wav"));
    ASSERT_EQ(fresh.size(), wav.channels[0].size()) << clip.name;
    // The tolerance is one and a half steps of a 16-bit sample, which leaves room for rounding on
    // the way through the file. The size check above keeps both indexes in range.
    for (size_t i = 0; i < fresh.size(); ++i) ASSERT_NEAR(fresh[i], wav.channels[0][i], 1.5f / 32768.0f) << clip.name;
  }
  EXPECT_THROW(AssetGen::MakeSound("noSuchClip"), std::invalid_argument);
}

// The track names are the ones the game's settings list; a fresh profile plays "1_Classic".
TEST(Music, TracksAreCalmStereoLoopsWithoutASeam) {
  for (const char* name : {"1_Classic", "2_Morning Tea", "3_Bamboo Breeze", "4_Lantern Night"}) {
    SCOPED_TRACE(name);
    const WavData wav = AssetGen::ReadWav(TestSupport::Root() / "BGM" / (std::string(name) + ".wav"));
    EXPECT_EQ(wav.sampleRate, 44100);
    ASSERT_EQ(wav.channels.size(), 2u);
    const size_t n = wav.channels[0].size();
    const float seconds = static_cast<float>(n) / wav.sampleRate;
    EXPECT_GE(seconds, 30.0f);
    EXPECT_LE(seconds, 60.0f);
    // The spec supplies the bar count used below. Begin and end come from separate calls, so
    // Tracks() has to hand back the same container each time.
    const auto spec = std::find_if(AssetGen::Tracks().begin(), AssetGen::Tracks().end(),
                                   [&](const AssetGen::TrackSpec& t) { return t.name == name; });
    ASSERT_NE(spec, AssetGen::Tracks().end());
    const size_t bar = n / spec->bars.size();
    const size_t window = wav.sampleRate / 2;
    for (const Samples& ch : wav.channels) {
      EXPECT_LE(Peak(ch), 0.99f);
      EXPECT_GT(Rms(ch, 0, n), 0.05f) << "nearly silent";
      // Going round the loop is a step like any other: no jump beyond the track's usual
      // sample-to-sample steps.
      double steps = 0.0;
      for (size_t i = 1; i < n; ++i) steps += static_cast<double>(ch[i] - ch[i - 1]) * (ch[i] - ch[i - 1]);
      const float usualStep = static_cast<float>(std::sqrt(steps / (n - 1)));
      // The step from the last sample to the first is what a listener hears at the loop. The small
      // constant keeps the limit above zero for very smooth material.
      EXPECT_LE(std::abs(ch.front() - ch.back()), 4.0f * usualStep + 1e-4f);
      // And the level around the loop point is the level around any other bar line.
      float lowBefore = 1.0f, highBefore = 0.0f, lowAfter = 1.0f, highAfter = 0.0f;
      // Visits the inner bar lines only. With 16 bars of 110250 samples the last line is 1653750,
      // and the half-bar margin keeps the track's end from counting as one more. A bar must be at
      // least one window long, or the first `line - window` would wrap.
      for (size_t line = bar; line + window <= n - bar / 2; line += bar) {
        const float before = Rms(ch, line - window, line), after = Rms(ch, line, line + window);
        lowBefore = std::min(lowBefore, before), highBefore = std::max(highBefore, before);
        lowAfter = std::min(lowAfter, after), highAfter = std::max(highAfter, after);
      }
      const float seamBefore = Rms(ch, n - window, n), seamAfter = Rms(ch, 0, window);
      EXPECT_GE(seamBefore, 0.6f * lowBefore);
      EXPECT_LE(seamBefore, 1.6f * highBefore);
      EXPECT_GE(seamAfter, 0.6f * lowAfter);
      EXPECT_LE(seamAfter, 1.6f * highAfter);
    }
  }
}

TEST(Music, ATrackIsTheSameOnEveryBuild) {
  const AssetGen::TrackSpec& spec = AssetGen::Tracks().front();
  const auto [left, right] = AssetGen::RenderTrack(spec);
  const WavData wav = AssetGen::ReadWav(TestSupport::Root() / "BGM" / (spec.name + ".wav"));
  ASSERT_EQ(wav.channels.size(), 2u);
  ASSERT_EQ(left.size(), wav.channels[0].size());
  // Takes every seventh sample of both channels: a 30 second track has 1323000 samples per
  // channel, of which 189000 are compared.
  for (size_t i = 0; i < left.size(); i += 7) {
    ASSERT_NEAR(left[i], wav.channels[0][i], 1.5f / 32768.0f);
    ASSERT_NEAR(right[i], wav.channels[1][i], 1.5f / 32768.0f);
  }
}

}  // namespace
