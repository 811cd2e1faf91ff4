#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/EngineFixture.h"
#include "platform/MixerLibrary.h"
#include "support/TestSupport.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of `seconds` of silence at 22050 Hz.
std::vector<std::uint8_t> Wav(float seconds) {
  const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(seconds * rate), data = samples * 2;
  std::vector<std::uint8_t> b;
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (char c : std::string("RIFF")) b.push_back(static_cast<std::uint8_t>(c));
  put(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  put(data, 4);
  b.resize(b.size() + data, 0);
  return b;
}

// A throw-away assets folder named by LUMORA_ASSETS for the test's lifetime.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "Sounds");
    fs::create_directories(dir / "Skins");
    const auto wav = Wav(0.5f);
    std::ofstream(dir / "Sounds" / "click.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(dir / "Sounds" / "broken.wav", std::ios::binary) << "not a sound";
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    IMG_SavePNG(s.get(), (dir / "Skins" / "Bg1.png").string().c_str());
    assetsEnv.emplace("LUMORA_ASSETS", dir.string());
  }
  TestSupport::TempFolder scratch;
  const fs::path dir = scratch.path();
  std::optional<TestSupport::ScopedEnv> assetsEnv;
};

TEST_F(AssetsTest, SpritesAndClipsByResourcePath) {
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "dummy audio device" : "no audio");
    auto engine = TestSupport::MakeEngine(Backend::Headless, 32, 32, device);
    EXPECT_EQ(engine->audio().HasDevice(), device);
    Assets& assets = engine->assets();
    const Sprite bg = assets.LoadSprite("Skins/Bg1");
    ASSERT_TRUE(bg.Valid());
    EXPECT_EQ(bg.Width(), 6);
    EXPECT_EQ(bg.Height(), 3);
    EXPECT_EQ(assets.LoadTexture("Skins/Bg1"), bg.texture);  // loaded once
    EXPECT_FALSE(assets.LoadSprite("Skins/Bg9").Valid());
    EXPECT_FALSE(assets.LoadSprite("../etc/passwd").Valid());

    auto clip = assets.LoadAudio("Sounds/click");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    EXPECT_EQ(assets.LoadAudio("Sounds/broken"), nullptr);
    EXPECT_EQ(assets.LoadAudio("Sounds/missing"), nullptr);

    // Playing is judged on game time, the same with or without a device.
    GameObject& o = engine->scene().CreateObject("audio");
    AudioSource& a = o.AddComponent<AudioSource>();
    AudioSource& b = o.AddComponent<AudioSource>();
    a.PlayOneShot(clip);
    b.PlayOneShot(clip);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_EQ(engine->audio().PlayCount(), 2);
    engine->StepSeconds(0.45f);
    EXPECT_TRUE(a.IsPlaying());
    engine->StepSeconds(0.1f);
    EXPECT_FALSE(a.IsPlaying());
    b.SetClip(clip);
    b.SetLoop(true);
    b.Play();
    engine->StepSeconds(1);
    EXPECT_TRUE(b.IsPlaying());
    o.SetActive(false);  // a disabled player stops
    EXPECT_FALSE(b.IsPlaying());

    // Streamed as music: one stream, played like any clip.
    auto music = assets.LoadAudio("Sounds/click", true);
    ASSERT_TRUE(music);
    EXPECT_NE(music, assets.LoadAudio("Sounds/click"));  // not the decoded clip
    EXPECT_EQ(music->IsMusic(), true);
    GameObject& m = engine->scene().CreateObject("music");
    AudioSource& track = m.AddComponent<AudioSource>();
    track.SetClip(music);
    track.SetLoop(true);
    track.Play();
    engine->StepFrames(3);
    EXPECT_TRUE(track.IsPlaying());
    track.Stop();
    EXPECT_FALSE(track.IsPlaying());

    auto made = engine->audio().CreateClip(std::vector<std::int16_t>(44100, 0), "made");
    EXPECT_NEAR(made->Length(), 0.5f, 1e-4);

    // Once the players and our handle are gone only the cache holds the clip; the sprite stays.
    o.Destroy();
    m.Destroy();
    engine->Step();
    clip.reset();
    music.reset();
    EXPECT_EQ(assets.CachedCount(), 3);
    assets.UnloadUnused();
    EXPECT_EQ(assets.CachedCount(), 1);
    EXPECT_EQ(assets.LoadTexture("Skins/Bg1"), bg.texture);
  }
}

TEST_F(AssetsTest, APictureDecodedAheadLoadsFromMemoryAsItWouldFromItsFile) {
  std::ofstream(dir / "Skins" / "Broken.png") << "not a picture";
  const std::vector<std::string> paths = {"Skins/Bg1", "Skins/Broken", "Skins/Missing"};
  for (Backend backend : {Backend::Null, Backend::Headless}) {
    SCOPED_TRACE(backend == Backend::Null ? "null" : "headless");
    auto engine = TestSupport::MakeEngine(backend, 32, 32, false);
    Assets& assets = engine->assets();
    for (const auto& path : paths) assets.Prefetch(path);
    for (const auto& path : paths)
      while (!assets.Decoded(path)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The files gone: what loads now can only come from the decodes.
    fs::rename(dir / "Skins", dir / "Gone");
    auto bg = assets.LoadTexture("Skins/Bg1");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->Width(), 6);
    EXPECT_EQ(bg->Height(), 3);
    if (backend == Backend::Headless) {
      ASSERT_NE(bg->Pixels(), nullptr);
      EXPECT_EQ(bg->Pixels()[0], 0xFF0A141Eu);  // premultiplied, as a direct load makes it
      EXPECT_FALSE(bg->Runs().Empty());
    }
    EXPECT_EQ(assets.LoadTexture("Skins/Bg1"), bg);
    EXPECT_EQ(assets.LoadTexture("Skins/Broken"), nullptr);
    EXPECT_EQ(assets.LoadTexture("Skins/Missing"), nullptr);
    fs::rename(dir / "Gone", dir / "Skins");
  }
}

TEST_F(AssetsTest, APictureNotWaitedForGetsItsPictureInTheFrameAfterItsDecode) {
  auto engine = TestSupport::MakeEngine(Backend::Headless, 32, 32, false);
  Assets& assets = engine->assets();
  assets.Prefetch("Skins/Bg1");
  // At once, decoded or not: drawn as nothing until its picture comes.
  const auto bg = assets.LoadTextureLater("Skins/Bg1", 6, 3);
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->Width(), 6);
  EXPECT_EQ(bg->Height(), 3);
  while (!assets.Decoded("Skins/Bg1")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine->Step();
  ASSERT_NE(bg->Pixels(), nullptr);
  EXPECT_EQ(bg->Pixels()[0], 0xFF0A141Eu);
  EXPECT_EQ(assets.LoadTexture("Skins/Bg1"), bg);
}

// A background still decoding when its sprite is made: the sprite has the size of the file at
// once, is drawn as nothing meanwhile, and shows in the frame after the decode; asked for again
// meanwhile it is the same texture, still not waited for.
TEST_F(AssetsTest, ASpriteOfAPictureStillDecodingHasItsSizeAtOnceAndItsPictureLater) {
  // Noise, so that the decode takes a while (the test holds either way).
  SurfacePtr noise(SDL_CreateRGBSurfaceWithFormat(0, 900, 500, 32, SDL_PIXELFORMAT_RGBA32));
  auto* px = static_cast<std::uint32_t*>(noise->pixels);
  std::uint32_t x = 12345;
  for (int i = 0; i < 900 * 500; ++i) px[i] = (x = x * 1664525u + 1013904223u) | 0xFF000000u;
  px[0] = SDL_MapRGBA(noise->format, 10, 20, 30, 255);
  IMG_SavePNG(noise.get(), (dir / "Skins" / "Noise.png").string().c_str());
  auto engine = TestSupport::MakeEngine(Backend::Headless, 32, 32, false);
  Assets& assets = engine->assets();
  assets.Prefetch("Skins/Noise");
  const bool decoding = !assets.Decoded("Skins/Noise");
  const Sprite bg = assets.LoadSprite("Skins/Noise", 50);
  ASSERT_TRUE(bg.Valid());
  EXPECT_EQ(bg.texture->Width(), 900);
  EXPECT_EQ(bg.texture->Height(), 500);
  if (decoding) {
    EXPECT_EQ(bg.texture->Pixels(), nullptr);
    const bool stillDecoding = !assets.Decoded("Skins/Noise");
    const Sprite again = assets.LoadSprite("Skins/Noise", 50);
    EXPECT_EQ(again.texture, bg.texture);
    if (stillDecoding) {
      EXPECT_EQ(bg.texture->Pixels(), nullptr);
    }
  }
  while (!assets.Decoded("Skins/Noise")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine->Step();
  ASSERT_NE(bg.texture->Pixels(), nullptr);
  EXPECT_EQ(bg.texture->Pixels()[0], 0xFF0A141Eu);
  EXPECT_EQ(assets.LoadTexture("Skins/Noise"), bg.texture);
}

}  // namespace

namespace {

// The engine's own lines and SDL's messages reach the program's log sink with their level.
using EngineLog = TestSupport::EngineTest;

TEST_F(EngineLog, EngineAndSdlMessagesGoThroughTheProgramLog) {
  std::vector<std::pair<Mahjong::LogLevel, std::string>> lines;
  Mahjong::LogSink previous = Mahjong::SetLogSink(
      [&lines](Mahjong::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
  EXPECT_EQ(Assets::LoadSurface("No/Such/Picture"), nullptr);
  SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "from SDL %d", 7);
  Mahjong::SetLogSink(std::move(previous));
  const std::vector<std::pair<Mahjong::LogLevel, std::string>> expected{
      {Mahjong::LogLevel::Error, "Resource not found: No/Such/Picture"}, {Mahjong::LogLevel::Warning, "from SDL 7"}};
  EXPECT_EQ(lines, expected);
}

// SDL2_mixer is opened by name; a missing library or one without its functions gives none, saying why.
TEST(AudioTest, TheMixerLibraryIsOpenedWithAllItsFunctionsOrNotAtAll) {
  std::string why;
  const MixerLibrary* mix = MixerLibrary::Open(MixerLibrary::Soname, why);
  ASSERT_NE(mix, nullptr) << why;
  EXPECT_NE(mix->PlayChannelTimed, nullptr);
  EXPECT_EQ(MixerLibrary::Open(MixerLibrary::Soname, why), mix);  // once for the process
  const std::vector<std::pair<std::string, std::string>> missing = {{"libno-such-mixer.so.0", "libno-such-mixer"},
                                                                    {"libc.so.6", "Mix_Init not found"}};
  for (const auto& [soname, reason] : missing) {
    EXPECT_EQ(MixerLibrary::Open(soname, why), nullptr) << soname;
    EXPECT_NE(why.find(reason), std::string::npos) << why;
  }
}

// ALSA asked for a card that no machine has: it fails, and says nothing of it on stderr; the game
// says once in its log that sound is off, plays on silently, and lets go of SDL's audio at the end.
TEST(AudioTest, NoSoundDeviceStartsQuietlyWithOneLogLine) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  const TestSupport::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  const TestSupport::ScopedEnv device("AUDIODEV", "hw:31,0");
  std::vector<std::string> lines;
  auto old = Mahjong::SetLogSink([&](Mahjong::LogLevel, std::string_view l) { lines.emplace_back(l); });
  TestSupport::TempFolder scratch;
  const fs::path errPath = scratch.path() / "stderr";
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  {
    Audio audio(true);
    EXPECT_FALSE(audio.HasDevice());
    const auto clip = audio.LoadClip(Wav(0.5f), "click", false);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  Mahjong::SetLogSink(old);
  std::ifstream err(errPath);
  const std::string written((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
  int soundOff = 0;
  for (const auto& l : lines) soundOff += l.find("Sound is off") != std::string::npos;
  EXPECT_EQ(soundOff, 1);
}

}  // namespace
