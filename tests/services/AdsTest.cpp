/*
 * Drives the ad manager and the house ad service with a hand-moved clock and a presenter that
 * draws nothing. The fixture's frames advance the clock, run the timed calls that are due and
 * empty the main-thread queue, so long waits cost no real time. A JSON script sets how long loads
 * take and how many loads or displays fail. Shown ads reach the presenter, which keeps their
 * callbacks until a test calls them. The preference store outlives manager and service, so a test
 * can restart both on the same stored values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "data/KeyValueStore.h"
#include "gameplay/Async.h"
#include "services/AdmobManager.h"
#include "services/HouseAdService.h"
#include "services/RemoteConfigManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using Mahjong::AdKind;
using Mahjong::AdmobManager;

// No card closes by itself: a test ends an ad by calling close, and calls earned before it when
// the countdown is to count as finished. Each new card replaces the stored close, which therefore
// belongs to the latest ad.
struct FakePresenter : Mahjong::HouseAdPresenter {
  void ShowInterstitialCard(const std::string& unit, std::function<void()> closed) override {
    units.push_back(unit);
    close = std::move(closed);
    ++interstitials;
  }
  void ShowRewardedCard(const std::string& unit, float seconds, std::function<void()> earned_,
                        std::function<void()> closed) override {
    units.push_back(unit);
    countdown = seconds;
    earned = std::move(earned_);
    close = std::move(closed);
  }
  void SetBannerVisible(bool visible) override { banner = visible; }

  std::vector<std::string> units;
  std::function<void()> close, earned;
  float countdown = 0;
  int interstitials = 0;
  bool banner = false;
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Calls an earlier test left in the queue run here, before this test has built anything.
    ServicesTest::DrainMainThread();
    Mahjong::RemoteConfigManager::Reset();
    Mahjong::Async::Install(std::make_unique<Mahjong::Async>([this] { return now; }));
  }
  void TearDown() override {
    // The manager was built on the service and has to go first. The last drain runs while the
    // fixture's members still exist.
    manager.reset();
    service.reset();
    Mahjong::Async::Install(nullptr);
    ServicesTest::DrainMainThread();
  }

  void Start(const std::string& script = "{}", bool tablet = false, float dpi = 160) {
    // This assignment destroys a previous service, so a test that starts twice resets the manager
    // beforehand. The clock given to the service is fixed at 42, the "t" of each line in the ad
    // log.
    service =
        std::make_unique<Mahjong::HouseAdService>(Mahjong::AdScript::Parse(script, "ads.json"), Mahjong::AdUnits{},
                                                  &presenter, folder.path(), tablet, [] { return 42; });
    manager = std::make_unique<AdmobManager>(*service, store, [dpi] { return dpi; });
    manager->Init();
    Frames(10);  // the first ads load
  }
  // Frames of dt seconds: the timed calls are passed, then the main-thread queue is emptied.
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) {
      // Time moves first, so a call falling due in this step runs in this step. Ten frames of the
      // default 0.1 s make one second.
      now += dt;
      Mahjong::Async::Instance()->Pass();
      ServicesTest::DrainMainThread();
    }
  }
  // Offers interstitials; returns the 1-based offers that showed one (each closed at once).
  std::vector<int> Offers(int count) {
    std::vector<int> shown;
    for (int i = 1; i <= count; ++i) {
      // The count is compared before any frame runs, so an ad has to reach the presenter within
      // the ShowInterstitial call to be listed.
      const int before = presenter.interstitials;
      manager->ShowInterstitial();
      if (presenter.interstitials > before) {
        shown.push_back(i);
        presenter.close();
      }
      Frames(10);  // the next ad loads
    }
    return shown;
  }

  double now = 0;
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  Mahjong::KeyValueStore store{folder.path() / "prefs.json"};
  FakePresenter presenter;
  std::unique_ptr<Mahjong::HouseAdService> service;
  std::unique_ptr<AdmobManager> manager;
};

TEST_F(AdsTest, ThirdReadyOfferShowsThenTheSixth) {
  Start();
  // Two ready offers are counted and the third shows and restarts the count: 1, 2, show, 1, 2,
  // show, 1. That last 1 is what the store holds.
  EXPECT_EQ(Offers(7), (std::vector<int>{3, 6}));
  EXPECT_EQ(store.GetInt(AdmobManager::CountKey), 1);
  EXPECT_TRUE(ServicesTest::Has(log.debug, "AdsManager : ShowInterstitial | 2 | 1"));
}

TEST_F(AdsTest, OffersWithoutAReadyAdDoNotCount) {
  Start(R"({"interstitial":{"failLoads":3,"loadSeconds":0}})");
  manager->ShowInterstitial();
  manager->ShowInterstitial();
  EXPECT_FALSE(store.HasKey(AdmobManager::CountKey));
  // The waits add up to 14 s, within the 20 s run here. Had the two early offers counted, the
  // first of the next three would already show.
  Frames(200);  // the retries after 2, 4 and 8 s, then a load that holds
  EXPECT_EQ(Offers(3), (std::vector<int>{3}));
}

TEST_F(AdsTest, StoredIntervalRulesAndTheCountSurvivesARestart) {
  store.SetInt(AdmobManager::IntervalKey, 1);
  Start();
  // Interval 1 lets one offer pass before a show. This offer leaves the count at 1, so after the
  // restart offer 1 shows, offer 2 is counted and offer 3 shows.
  EXPECT_EQ(Offers(1), std::vector<int>{});
  manager.reset();
  service.reset();
  Start();
  EXPECT_EQ(Offers(3), (std::vector<int>{1, 3}));
}

TEST_F(AdsTest, IntervalZeroShowsEveryReadyOfferAndADamagedOneFallsBack) {
  store.SetInt(AdmobManager::IntervalKey, 0);
  Start();
  EXPECT_EQ(Offers(2), (std::vector<int>{1, 2}));
  store.SetInt(AdmobManager::IntervalKey, -1);
  // The count goes back to 0 so that the outcome depends on the interval alone: the third offer
  // shows, as it does with no stored interval.
  store.SetInt(AdmobManager::CountKey, 0);
  EXPECT_EQ(Offers(3), (std::vector<int>{3})) << "a negative interval reads as the remote default";
}

TEST_F(AdsTest, FailedLoadsAreRetriedAfterGrowingDelaysUpTo64Seconds) {
  Start(R"({"interstitial":{"failLoads":7,"loadSeconds":0}})");
  std::vector<double> loadTimes = {now};
  int loads = service->Loads(AdKind::Interstitial);
  // Eight loads are seven failures and the one that holds. The waits sum to 190 s, so the 400 s
  // limit only ends the loop when the retries stop coming.
  while (loads < 8 && now < 400) {
    Frames(1, 0.5);
    if (service->Loads(AdKind::Interstitial) != loads) {
      loads = service->Loads(AdKind::Interstitial);
      loadTimes.push_back(now);
    }
  }
  std::vector<double> delays;
  // Loads are noticed at half-second frames, and the first gap is measured from the end of Start,
  // so the gaps are rounded to whole seconds.
  for (std::size_t i = 1; i < loadTimes.size(); ++i) delays.push_back(std::round(loadTimes[i] - loadTimes[i - 1]));
  EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
  Frames(1);
  EXPECT_TRUE(service->IsReady(AdKind::Interstitial));
  EXPECT_EQ(manager->InterstitialRetryAttempt(), 0);
  EXPECT_TRUE(log.ErrorContains("AdmobManager: OnInterstitialLoadFailedEvent house interstitial ad: no fill"));
}

TEST_F(AdsTest, RewardOnlyWhenTheCountdownEnded) {
  Start(R"({"rewardSeconds":3})");
  Frames(10);
  std::vector<std::string> calls;
  auto show = [&] {
    manager->ShowRewardBasedVideo([&] { calls.push_back("reward"); }, [&] { calls.push_back("error"); },
                                  [&] { calls.push_back("no reward"); });
  };
  show();
  EXPECT_EQ(presenter.countdown, 3);
  presenter.earned();
  presenter.close();
  // One frame is 0.1 s, short of the wait; the three after it bring the total to 0.4 s.
  Frames(1);
  EXPECT_TRUE(calls.empty()) << "the callback waits 0.2 s after the ad closed";
  Frames(3);
  EXPECT_EQ(calls, std::vector<std::string>{"reward"});

  Frames(10);
  show();
  presenter.close();  // closed early
  Frames(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "no reward"}));
  // One load at the start and one after each of the two closings.
  EXPECT_EQ(service->Loads(AdKind::Rewarded), 3) << "a new rewarded ad loads after each one closed";
}

TEST_F(AdsTest, RewardedErrorsWithoutAnAdAndOnADisplayFailure) {
  Start(R"({"rewarded":{"failShows":1,"loadSeconds":5}})");
  int errors = 0;
  manager->ShowRewardBasedVideo(
      nullptr, [&] { ++errors; }, nullptr);
  EXPECT_EQ(errors, 1) << "nothing loaded yet";
  // Start has already run 1 s; these 5 s take the clock past the 5 s load.
  Frames(50);
  manager->ShowRewardBasedVideo(
      nullptr, [&] { ++errors; }, nullptr);
  // The earlier error arrived within the call itself, while this one is checked after a frame. The
  // presenter's list stays empty because the failed display never became a card.
  Frames(1);
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(presenter.units.empty());
  Frames(60);
  EXPECT_TRUE(service->IsReady(AdKind::Rewarded)) << "reloaded after the failed display";
}

TEST_F(AdsTest, InterstitialDisplayFailureLoadsTheNextAtOnce) {
  store.SetInt(AdmobManager::IntervalKey, 0);
  Start(R"({"interstitial":{"failShows":1}})");
  Frames(10);
  manager->ShowInterstitial();
  Frames(1);
  EXPECT_EQ(presenter.interstitials, 0);
  EXPECT_TRUE(log.ErrorContains("AdmobManager: OnInterstitialAdFailedToDisplayEvent"));
  Frames(10);
  EXPECT_EQ(Offers(1), std::vector<int>{1});
}

TEST_F(AdsTest, BannerHeightIsZeroUntilABannerShows) {
  struct Case {
    bool tablet;
    float dpi;
    float height;
  };
  // Taking 160 dpi as scale 1, the tablet's 200 is 100 at scale 2 and the phone's 180 is 60 at
  // scale 3.
  for (const auto& c : {Case{true, 320, 200}, Case{false, 480, 180}}) {
    SCOPED_TRACE(c.dpi);
    manager.reset();
    Start(R"({"banner":{"loadSeconds":5}})", c.tablet, c.dpi);
    std::vector<float> changes;
    manager->BannerHeightChanged.Join([&](float h) { changes.push_back(h); });
    EXPECT_EQ(manager->ShowBanner(), 0) << "not loaded yet";
    // No second ShowBanner is needed: the banner asked for above appears once its load ends, and
    // only then does the height change.
    Frames(50);
    EXPECT_EQ(manager->BannerHeight(), c.height);
    EXPECT_TRUE(presenter.banner);
    EXPECT_EQ(manager->BannerHeightInCanvas(2), c.height / 2);
    manager->HideBanner();
    EXPECT_EQ(manager->BannerHeight(), 0);
    EXPECT_FALSE(presenter.banner);
    EXPECT_EQ(changes, (std::vector<float>{c.height, 0}));
  }
}

TEST_F(AdsTest, BannerThatNeverLoadsKeepsHeightZero) {
  Start(R"({"banner":{"failLoads":-1}})");
  EXPECT_EQ(manager->ShowBanner(), 0);
  // With failLoads at -1 no load succeeds in these 30 s, so further loads come from the banner's
  // own retries.
  Frames(300);
  EXPECT_EQ(manager->BannerHeight(), 0);
  EXPECT_GT(service->Loads(AdKind::Banner), 1) << "the banner reloads by itself";
  EXPECT_TRUE(log.ErrorContains("AdsManager: OnBannerAdLoadFailedEvent"));
}

TEST_F(AdsTest, EveryShownAdIsLogged) {
  store.SetInt(AdmobManager::IntervalKey, 0);
  Start();
  Frames(10);
  Offers(1);
  manager->ShowRewardBasedVideo(nullptr, nullptr, nullptr);
  // Closing without earned gives "rewarded": false. The log is flushed before the file is read,
  // and the lines are compared as parsed JSON, so key order does not matter.
  presenter.close();
  service->Log().Flush();
  std::ifstream in(folder.path() / "analytics" / "ads.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"t":42,"ad":"interstitial","unit":"local-interstitial"})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"t":42,"ad":"rewarded","unit":"local-rewarded","rewarded":false})"));
}

TEST(AdScript, DamagedScriptIsLoggedAndEveryAdLoads) {
  TestSupport::LogCapture log;
  // Cut-off JSON, an array in place of an object, and a text where a number belongs: each logs one
  // error and leaves the default of 0 failures.
  for (const char* text : {"{\"interstitial\":", "[1]", R"({"banner":{"failLoads":"x"}})"}) {
    SCOPED_TRACE(text);
    const auto script = Mahjong::AdScript::Parse(text, "ads.json");
    EXPECT_EQ(script.kinds[1].failLoads, 0);
  }
  EXPECT_EQ(log.errors.size(), 3u);
  TestSupport::TempFolder folder;
  EXPECT_EQ(Mahjong::AdScript::Load(folder.path()).kinds[2].failShows, 0) << "no file";
}

TEST(AdScript, TabletFromASevenInchDiagonal) {
  // The diagonal is 2560 pixels, at 264 dpi about 9.7 inches; the phone's is about 2203 pixels, at
  // 420 dpi about 5.2 inches.
  EXPECT_TRUE(Mahjong::HouseAdService::LooksLikeTablet(1536, 2048, 264));
  EXPECT_FALSE(Mahjong::HouseAdService::LooksLikeTablet(1080, 1920, 420));
}

}  // namespace
