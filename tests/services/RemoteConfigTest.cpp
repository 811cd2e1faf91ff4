/*
 * Tests how remote settings are fetched with libcurl, checked value by value and handed to the
 * game. The documents come from temporary files or from a small HTTP server on the loopback
 * address. RemoteConfigManager keeps its values, and the fact that it has already been read, for
 * the whole process, so the fixture resets it around each test and looping cases reset it before
 * each round. A test installs a service, calls Init and then pumps the main-thread queue, because
 * the answer is delivered there and not inside Init.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

#include "ServicesTestSupport.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/UserData.h"
#include "services/CurlRemoteConfig.h"
#include "services/RemoteConfigManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using Mahjong::RemoteConfigManager;
using namespace std::chrono_literals;

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drains before the reset, so that an action left by an earlier test cannot change the values
    // once they are back at their defaults.
    ServicesTest::DrainMainThread();
    RemoteConfigManager::Reset();
  }
  void TearDown() override {
    RemoteConfigManager::Reset();
    ServicesTest::DrainMainThread();
  }

  // Each document in a file of its own.
  std::string FileUrl(const std::string& text) {
    // The counter gives each document its own name, remote0.json, remote1.json and so on, so a
    // table of cases can create all its files up front without one overwriting another.
    const auto path = folder.path() / ("remote" + std::to_string(files++) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anyone gets the address.
    std::ofstream(path) << text;
    return "file://" + path.string();
  }

  // Installs a libcurl service on `url`, runs the full read and waits for its answer.
  std::optional<bool> InitWith(const std::string& url, std::chrono::milliseconds timeout = 2000ms) {
    RemoteConfigManager::Install(std::make_unique<General::CurlRemoteConfig>(url, timeout));
    std::optional<bool> answer;
    RemoteConfigManager::Init([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer) << "the answer must come in a later frame";
    EXPECT_TRUE(ServicesTest::PumpUntil([&] { return answer.has_value(); }));
    // Stays empty when no answer came within PumpUntil's limit. An empty optional equals neither
    // true nor false, so the caller's comparison fails as well.
    return answer;
  }

  // The documents in these tests use other numbers than these, such as a tile set of 2 or 3
  // against the default 1, so a value that slips through shows up here.
  static void ExpectDefaults() {
    EXPECT_TRUE(RemoteConfigManager::SoundValue());
    EXPECT_EQ(RemoteConfigManager::BgmValue, "1_Classic");
    EXPECT_EQ(RemoteConfigManager::TileSetValue, 1);
    EXPECT_EQ(RemoteConfigManager::InterAdInterval, 2);
    EXPECT_EQ(RemoteConfigManager::interstitial_interval, 119);
  }

  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  int files = 0;
};

TEST_F(RemoteConfigTest, FileDocumentSetsEveryValueAndLogsThem) {
  const auto ok = InitWith(FileUrl(R"({"config_sound":0,"config_bgm":"2_Morning Tea","config_tile_set":3,
      "config_inter_ad_interval":5,"interstitial_interval":60,"unknown":true})"));
  EXPECT_EQ(ok, true);
  EXPECT_FALSE(RemoteConfigManager::SoundValue());
  EXPECT_EQ(RemoteConfigManager::BgmValue, "2_Morning Tea");
  EXPECT_EQ(RemoteConfigManager::TileSetValue, 3);
  EXPECT_EQ(RemoteConfigManager::InterAdInterval, 5);
  EXPECT_EQ(RemoteConfigManager::interstitial_interval, 60);
  // The log puts the tile set before the music name, unlike the document: sound, tile set, music,
  // ad interval, interstitial interval.
  EXPECT_TRUE(ServicesTest::Has(log.debug, "Config: 0 | 3 | 2_Morning Tea | 5 | 60"));
}

TEST_F(RemoteConfigTest, DocumentWithoutValuesGivesTheDefaults) {
  // An empty object is a successful read. The answer is true although each value falls back,
  // unlike the failed fetches below, which leave the same values but answer false.
  EXPECT_EQ(InitWith(FileUrl("{}")), true);
  ExpectDefaults();
}

TEST_F(RemoteConfigTest, FailedFetchesReportFalseAndKeepTheDefaults) {
  struct Case {
    const char* name;
    std::string url;
    const char* logPart;
  };
  // The "not JSON" text lacks its closing brace, while "[1, 2]" parses well but has the wrong
  // shape, so the two must fail at different steps and log different messages.
  const std::vector<Case> cases = {
      {"offline", "", "offline"},
      {"missing file", "file://" + (folder.path() / "none.json").string(), "Config: fetch failed"},
      {"not JSON", FileUrl("{\"config_sound\": 0"), "not JSON"},
      {"not an object", FileUrl("[1, 2]"), "not a JSON object"},
      {"other scheme", "ftp://127.0.0.1/config.json", "Config: fetch failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteConfigManager::Reset();
    // Clears what the last round logged, so the expected text has to come from this row's own
    // fetch.
    log.errors.clear();
    EXPECT_EQ(InitWith(c.url), false);
    ExpectDefaults();
    EXPECT_TRUE(log.ErrorContains(c.logPart));
  }
}

// Without libcurl the game runs on: fetches fail at once and say why, the defaults stay, and the
// missing library is logged once.
TEST_F(RemoteConfigTest, WithoutLibcurlFetchesFailAndSayWhy) {
  static int missing = 0;  // a name of its own on every run: a name is opened once per process
  const std::string library = "libcurl-missing-" + std::to_string(missing++) + ".so";
  // Both rounds ask for the same library name. Each must answer false, while the debug line
  // counted at the end may appear just once for the two.
  for (int i = 0; i < 2; ++i) {
    RemoteConfigManager::Reset();
    // The document itself is valid and would give true, so the false answer comes from the library
    // alone.
    RemoteConfigManager::Install(std::make_unique<General::CurlRemoteConfig>(FileUrl("{}"), 2000ms, library));
    std::optional<bool> answer;
    RemoteConfigManager::Init([&](bool ok) { answer = ok; });
    ASSERT_TRUE(ServicesTest::PumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, false);
    ExpectDefaults();
  }
  EXPECT_TRUE(log.ErrorContains("libcurl is not available: " + library));
  EXPECT_EQ(std::count_if(log.debug.begin(), log.debug.end(),
                          [&](const std::string& l) {
                            return l.find("Network: libcurl is not available (" + library) != std::string::npos;
                          }),
            1);
}

TEST_F(RemoteConfigTest, WrongTypesAndOutOfRangeIntegersReadAsTheDefault) {
  // 4294967297 cut to 32 bits would be 1, and -1 as an interval would show an ad on every offer.
  EXPECT_EQ(InitWith(FileUrl(R"({"config_sound":"0","config_bgm":7,"config_tile_set":4294967297,
      "config_inter_ad_interval":-1,"interstitial_interval":1.5})")),
            true);
  ExpectDefaults();
  EXPECT_TRUE(log.ErrorContains("config_sound is not an integer"));
  EXPECT_TRUE(log.ErrorContains("config_bgm is not a text"));
  EXPECT_TRUE(log.ErrorContains("config_tile_set = 4294967297 is outside"));
  EXPECT_TRUE(log.ErrorContains("config_inter_ad_interval = -1 is outside"));
  EXPECT_TRUE(log.ErrorContains("interstitial_interval is not an integer"));
}

TEST_F(RemoteConfigTest, LargestIntegersThatFitAreKept) {
  // These are the two ends of a signed 32-bit integer, so the range check has to include its
  // limits. A negative tile set is kept at this stage and is clamped only by ApplyFirstOpening.
  EXPECT_EQ(InitWith(FileUrl(R"({"config_tile_set":-2147483648,"config_inter_ad_interval":2147483647})")), true);
  EXPECT_EQ(RemoteConfigManager::TileSetValue, -2147483648);
  EXPECT_EQ(RemoteConfigManager::InterAdInterval, 2147483647);
}

TEST_F(RemoteConfigTest, SecondInitInOneRunNeverCallsBack) {
  const auto url = FileUrl(R"({"config_tile_set":2})");
  EXPECT_EQ(InitWith(url), true);
  std::ofstream(url.substr(7)) << R"({"config_tile_set":3})";
  bool called = false;
  RemoteConfigManager::Init([&](bool) { called = true; });
  RemoteConfigManager::InitEveryTime();
  ServicesTest::DrainMainThread();
  EXPECT_FALSE(called);
  EXPECT_EQ(RemoteConfigManager::TileSetValue, 2);
}

TEST_F(RemoteConfigTest, LightReadTakesOnlyTheInterstitialInterval) {
  // The document also carries a tile set of 3, which the light read has to leave alone: the value
  // stays at its default of 1.
  RemoteConfigManager::Install(
      std::make_unique<General::CurlRemoteConfig>(FileUrl(R"({"interstitial_interval":30,"config_tile_set":3})")));
  RemoteConfigManager::InitEveryTime();
  // InitEveryTime takes no callback, so the log line is the sign that the answer has arrived and
  // been applied.
  EXPECT_TRUE(ServicesTest::PumpUntil([&] { return ServicesTest::Has(log.debug, "Config EveryTime:  | 30"); }));
  EXPECT_EQ(RemoteConfigManager::interstitial_interval, 30);
  EXPECT_EQ(RemoteConfigManager::TileSetValue, 1);
}

TEST_F(RemoteConfigTest, HttpServerThatAnswers) {
  ServicesTest::LocalHttpServer server(ServicesTest::LocalHttpServer::Mode::Answer, R"({"config_tile_set":2})");
  EXPECT_EQ(InitWith(server.Url()), true);
  EXPECT_EQ(RemoteConfigManager::TileSetValue, 2);
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteConfigTest, HttpFailuresKeepTheDefaults) {
  using Mode = ServicesTest::LocalHttpServer::Mode;
  struct Case {
    const char* name;
    Mode mode;
    std::string body;
    int status;
    const char* logPart;
  };
  // The "server error" row sends a well-formed document with tile set 2. Finding the default 1
  // afterwards shows that the body of a 500 answer is not used.
  const std::vector<Case> cases = {
      {"never answers", Mode::Silent, "", 200, "no answer within 150 ms"},
      {"garbage instead of HTTP", Mode::Garbage, "\x01\x02garbage\r\n\r\n{}", 200, "Config: fetch failed"},
      {"garbage body", Mode::Answer, "<html>not json</html>", 200, "not JSON"},
      {"server error", Mode::Answer, R"({"config_tile_set":2})", 500, "HTTP status 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteConfigManager::Reset();
    log.errors.clear();
    ServicesTest::LocalHttpServer server(c.mode, c.body, c.status);
    // The short timeout keeps the silent row quick, and its number is part of the message that row
    // expects.
    EXPECT_EQ(InitWith(server.Url(), 150ms), false);
    ExpectDefaults();
    EXPECT_TRUE(log.ErrorContains(c.logPart));
  }
}

TEST_F(RemoteConfigTest, CancelledFetchReportsFalse) {
  ServicesTest::LocalHttpServer server(ServicesTest::LocalHttpServer::Mode::Silent, "");
  auto service = std::make_unique<General::CurlRemoteConfig>(server.Url(), 60000ms);
  // Ownership moves to the manager below, so this plain pointer is good only while the service
  // stays installed.
  auto* curl = service.get();
  RemoteConfigManager::Install(std::move(service));
  std::optional<bool> answer;
  RemoteConfigManager::Init([&](bool ok) { answer = ok; });
  // Waits until the server has counted the request, so that the cancel hits a fetch already under
  // way. The 60 s timeout is longer than PumpUntil's 20 s limit, so a timeout cannot be mistaken
  // for the cancel.
  ASSERT_TRUE(ServicesTest::PumpUntil([&] { return server.Requests() == 1; }));
  curl->Cancel();
  ASSERT_TRUE(ServicesTest::PumpUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(log.ErrorContains("Config: fetch cancelled"));
}

TEST_F(RemoteConfigTest, ServiceGoneBeforeItsAnswerNeverCallsBack) {
  ServicesTest::LocalHttpServer server(ServicesTest::LocalHttpServer::Mode::Silent, "");
  RemoteConfigManager::Install(std::make_unique<General::CurlRemoteConfig>(server.Url(), 60000ms));
  bool called = false;
  RemoteConfigManager::Init([&](bool) { called = true; });
  ASSERT_TRUE(ServicesTest::PumpUntil([&] { return server.Requests() == 1; }));
  RemoteConfigManager::Install(nullptr);  // cancels and waits for the fetch's thread
  // Runs whatever was queued before the service went. An answer that had slipped into the queue
  // would call back here and set `called`.
  ServicesTest::DrainMainThread();
  EXPECT_FALSE(called);
}

std::string ShippedGameConfig() {
  // A file that cannot be opened gives an empty text here and no error, so a wrong source folder
  // shows up only in what Parse makes of it.
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/assets/Config/GameConfig.json");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(RemoteConfigTest, UrlComesFromTheEnvironmentElseTheGameSettings) {
  auto config = Mahjong::GameConfig::Parse(ShippedGameConfig(), "GameConfig");
  config.remoteConfigUrl = "https://config.example/lumora.json";
  Mahjong::GameConfigValues::Apply(config);
  {
    // Unsets the variable for this block only. The block ends before the second override is made,
    // so the two never overlap.
    TestSupport::ScopedEnv env("LUMORA_REMOTE_CONFIG", std::nullopt);
    EXPECT_EQ(RemoteConfigManager::RemoteConfigUrl(), "https://config.example/lumora.json");
  }
  // The settings still hold the other address, so this shows that the environment wins when both
  // are present.
  TestSupport::ScopedEnv env("LUMORA_REMOTE_CONFIG", "file:///tmp/x.json");
  EXPECT_EQ(RemoteConfigManager::RemoteConfigUrl(), "file:///tmp/x.json");
}

TEST_F(RemoteConfigTest, FirstOpeningTakesTheValuesWithTheTileSetClamped) {
  TestSupport::ScopedEnv dataDir("LUMORA_DATA_DIR", folder.path().string());
  struct Case {
    std::string document;
    int skin;
  };
  // With 4 passed to ApplyFirstOpening, the skin has to land in 0 to 3: 7 becomes 3 and -2 becomes
  // 0, while a document without the key gives the default 1.
  for (const auto& c : {Case{"{}", 1}, Case{R"({"config_tile_set":7})", 3}, Case{R"({"config_tile_set":-2})", 0}}) {
    SCOPED_TRACE(c.document);
    RemoteConfigManager::Reset();
    ASSERT_EQ(InitWith(FileUrl(c.document)), true);
    General::UserData user;
    Mahjong::KeyValueStore store(folder.path() / "prefs.json");
    RemoteConfigManager::ApplyFirstOpening(user, store, 4);
    // A second UserData loaded from disk shows that the values were saved and not just set on
    // `user`.
    General::UserData saved;
    saved.Load();
    EXPECT_EQ(saved.currentSkin, c.skin);
    EXPECT_TRUE(saved.hasSound);
    EXPECT_EQ(saved.bgmName, "1_Classic");
    // The fallback of -1 differs from the expected 2, so a key that was never stored fails the
    // check.
    EXPECT_EQ(store.GetInt("config_inter_ad_interval", -1), 2);
  }
}

TEST(GameConfigServices, ShippedSettingsHaveNoRemoteOrReviewUrl) {
  const auto config = Mahjong::GameConfig::Parse(ShippedGameConfig(), "GameConfig");
  EXPECT_EQ(config.remoteConfigUrl, "");
  EXPECT_EQ(config.reviewUrl, "");
}

}  // namespace
