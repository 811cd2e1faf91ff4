/*
 * Tests the rating prompt and the review flow behind it on a clock that moves only when a test
 * steps it. The fixture turns attribution events into text lines and points saved user data at a
 * temporary folder, so a case can check what was sent, what was stored and whether a flow is
 * running. A review case calls ReviewGame, steps frames with Seconds(), then plays the service's
 * part through Answer(). Async and TrackingManager are installed for the whole process, so SetUp
 * and TearDown put them in and take them out around each test.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "data/UserData.h"
#include "gameplay/Async.h"
#include "platform/Browser.h"
#include "services/HouseReviewService.h"
#include "services/RatingPrompt.h"
#include "services/ReviewGame.h"
#include "services/TrackingManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using Mahjong::RatingPrompt;

// Keeps the events sent, as "name key=text ...".
struct EventLog : General::AttributionService {
  // Holds a reference, so the list must outlive the service: TearDown uninstalls it while the
  // fixture's list still exists.
  explicit EventLog(std::vector<std::string>& out) : out(out) {}
  void TrackEvent(std::string_view name, const General::TextValues& values) override {
    std::string line(name);
    for (const auto& [k, v] : values) line += " " + k + "=" + v;
    out.push_back(line);
  }
  std::vector<std::string>& out;
};

// A review service whose answers the test gives.
struct ScriptedReview : Mahjong::ReviewService {
  void RequestReviewFlow(Done done) override {
    ++requests;
    pending = std::move(done);
  }
  void LaunchReviewFlow(Done done) override {
    ++launches;
    pending = std::move(done);
  }
  void Answer(bool ok) {
    // Takes the callback out before calling it: a good answer to a request starts the launch
    // inside this very call, and the launch stores its own callback in `pending`. Clearing the
    // member afterwards would wipe that one.
    auto done = std::move(pending);
    pending = nullptr;
    done(ok, ok ? "" : "service error");
  }
  Done pending;
  int requests = 0, launches = 0;
};

struct Card : Mahjong::ThankYouPresenter {
  void ShowThankYouCard(std::function<void()> closed_) override {
    ++shown;
    closed = std::move(closed_);
  }
  std::function<void()> closed;
  int shown = 0;
};

class RatingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesTest::DrainMainThread();
    Mahjong::Async::Install(std::make_unique<Mahjong::Async>([this] { return now; }));
    Mahjong::TrackingManager::Install(nullptr, std::make_unique<EventLog>(events));
  }
  void TearDown() override {
    Mahjong::TrackingManager::Install(nullptr, nullptr);
    Mahjong::Async::Install(nullptr);
    ServicesTest::DrainMainThread();
  }
  void Seconds(double s) {
    // Each frame is 0.05 s with one Async pass and a full drain of the main-thread queue, so
    // Seconds(0.2) makes four frames. The small tolerance keeps rounding in the sum from adding a
    // fifth.
    for (double end = now + s; now < end - 1e-9;) {
      now += 0.05;
      Mahjong::Async::Instance()->Pass();
      ServicesTest::DrainMainThread();
    }
  }

  double now = 0;
  TestSupport::TempFolder folder;
  // Built after `folder`, whose path it needs, and destroyed before it.
  TestSupport::ScopedEnv dataDir{"LUMORA_DATA_DIR", folder.path().string()};
  TestSupport::LogCapture log;
  std::vector<std::string> events;
  General::UserData user;
  ScriptedReview service;
  Mahjong::ReviewGame review{service};
};

TEST_F(RatingTest, GateOncePerStayOnTheHomeScreenAndNeverOnceRated) {
  EXPECT_FALSE(RatingPrompt::RankUpOffers(2, 3));
  EXPECT_TRUE(RatingPrompt::RankUpOffers(3, 3));
  // A rank-up and a completed pack on one return home: one popup.
  EXPECT_TRUE(RatingPrompt::Request(user));
  EXPECT_FALSE(RatingPrompt::Request(user));
  RatingPrompt::OnHomeShown(user);
  EXPECT_TRUE(RatingPrompt::Request(user)) << "a later visit home asks again";
  // Reopens the gate first, so that the refusal below can come only from isRated.
  RatingPrompt::OnHomeShown(user);
  user.isRated = true;
  EXPECT_FALSE(RatingPrompt::Request(user));
}

TEST_F(RatingTest, CloseSendsNoRateWithTheIncreasedCount) {
  user.rateCount = 2;
  RatingPrompt::OnShown(user);
  RatingPrompt::OnClosed(user);
  EXPECT_EQ(events, std::vector<std::string>{"no_rate counter=3"});
  General::UserData saved;
  saved.Load();
  EXPECT_EQ(saved.rateCount, 3);
  EXPECT_FALSE(saved.isRated);
}

TEST_F(RatingTest, RateNowSendsTheEventStartsTheReviewAndNeverAsksAgain) {
  RatingPrompt::OnShown(user);
  RatingPrompt::OnRateNow(user, RatingPrompt::RankUpTrigger, review);
  EXPECT_EQ(events, std::vector<std::string>{"rate_us scenario=Mahjong.RankUpPopup counter=1 star=5"});
  EXPECT_TRUE(review.IsReview());
  Seconds(0.2);
  EXPECT_EQ(service.requests, 1);
  General::UserData saved;
  saved.Load();
  EXPECT_TRUE(saved.isRated);
  EXPECT_FALSE(RatingPrompt::Request(saved));
}

TEST_F(RatingTest, SettingsRateButtonCountsItsPresses) {
  user.rateBtnPress = 4;
  RatingPrompt::OnSettingsRate(user, review);
  EXPECT_EQ(events, std::vector<std::string>{"rate_button counter=5"});
  EXPECT_TRUE(user.isRated);
  EXPECT_TRUE(review.IsReview());
}

TEST_F(RatingTest, ReviewFlowsNeverOverlapAndAFinishedOneBlocksFourSeconds) {
  review.CallReviewGame();
  review.CallReviewGame();
  Seconds(0.2);
  EXPECT_EQ(service.requests, 1);
  EXPECT_TRUE(ServicesTest::Has(log.debug, "ReviewGame RequestReview"));
  // The first answer ends the request and starts the launch at once, the second ends the launch
  // and with it the flow.
  service.Answer(true);
  EXPECT_EQ(service.launches, 1);
  service.Answer(true);
  // The flow ended just before this, so the next call comes 3.8 s after it and is ignored. The
  // check that follows stands at 4.0 s, and the flag is seen cleared at 4.2 s, after which a call
  // gets through.
  Seconds(3.8);
  review.CallReviewGame();
  Seconds(0.2);
  EXPECT_EQ(service.requests, 1) << "still within 4 s of the last flow";
  Seconds(0.2);
  EXPECT_FALSE(review.IsReview());
  review.CallReviewGame();
  Seconds(0.2);
  EXPECT_EQ(service.requests, 2);
}

TEST_F(RatingTest, AfterAServiceErrorALaterTryRuns) {
  for (const bool failLaunch : {false, true}) {
    SCOPED_TRACE(failLaunch ? "launch error" : "request error");
    const int before = service.requests;
    review.CallReviewGame();
    Seconds(0.2);
    if (failLaunch) service.Answer(true);
    service.Answer(false);
    EXPECT_FALSE(review.IsReview());
    review.CallReviewGame();
    Seconds(0.2);
    EXPECT_EQ(service.requests, before + 2);
    // Ends the second flow too, so that the launch round starts with no flow running.
    service.Answer(false);
  }
  EXPECT_TRUE(log.ErrorContains("ReviewGame RequestReviewFlow failed: service error"));
  EXPECT_TRUE(log.ErrorContains("ReviewGame LaunchReviewFlow failed: service error"));
}

TEST_F(RatingTest, HouseReviewShowsTheCardAndOpensTheReviewPageWhenSet) {
  struct Case {
    std::string url;
    bool opens;
    std::vector<std::string> opened;
  };
  for (const auto& c :
       {Case{"", true, {}}, Case{"https://review.example/lumora", true, {"https://review.example/lumora"}},
        Case{"https://review.example/x", false, {"https://review.example/x"}}}) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> opened;
    Card card;
    Mahjong::HouseReviewService house(c.url, &card, [&](const std::string& url) {
      opened.push_back(url);
      return c.opens;
    });
    Mahjong::ReviewGame houseReview(house);
    houseReview.CallReviewGame();
    Seconds(0.2);
    EXPECT_EQ(card.shown, 1);
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(houseReview.IsReview()) << "the flow lasts until the card closes";
    card.closed();
    Seconds(0.1);
    EXPECT_EQ(houseReview.IsReview(), c.opens) << "an unopened page is an error: the flag clears at once";
    // Together with the 0.1 s above this makes 4.2 s since the card closed, past the 4 s that a
    // successful flow keeps the flag up.
    Seconds(4.1);
    EXPECT_FALSE(houseReview.IsReview());
  }
}

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
  TestSupport::LogCapture log;
  EXPECT_FALSE(Platform::OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(Platform::OpenUrl("javascript:alert(1)"));
  EXPECT_TRUE(log.ErrorContains("not a web address"));
}

}  // namespace
