#include <gtest/gtest.h>
#include <time.h>

#include <fstream>

#include "ServicesTestSupport.h"
#include "data/KeyValueStore.h"
#include "gameplay/Async.h"
#include "platform/EngineFixture.h"
#include "services/AdmobManager.h"
#include "services/FileNotificationService.h"
#include "services/GameServices.h"
#include "services/HouseAdService.h"
#include "services/LocalizeUtils.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

TEST(GameServices, ARunOfTheDesktopsServicesThroughTheFrameLoop) {
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  Localization::LocalizeUtils::Load("1,notification_1,n,r,Month,a,b,c\n2,notification_2,n,r,Daily,a,b,c\n", "test");
  std::ofstream(folder.path() / "ads.json") << R"({"rewarded":{"failLoads":-1}})";
  auto engine = TestSupport::MakeEngine();
  {
    Mahjong::KeyValueStore store(folder.path() / "prefs.json");
    Mahjong::GameServices services(*engine, store, folder.path(), {});
    services.Start();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        engine->Step();
        ServicesTest::DrainMainThread();
      }
    };
    frames(90);
    EXPECT_TRUE(services.HouseAds().IsReady(Mahjong::AdKind::Interstitial));
    EXPECT_FALSE(services.HouseAds().IsReady(Mahjong::AdKind::Rewarded)) << "ads.json is read";
    EXPECT_EQ(services.Notifications().Scheduled().size(), 2u) << "the start reminders";
    engine->lifecycle().Inject(Platform::AppState::Background);
    frames(1);
    ASSERT_EQ(services.Notifications().Scheduled().size(), 4u);
    EXPECT_EQ(services.Notifications().Scheduled()[3].text, "Daily");
    bool error = false;
    services.Ads().ShowRewardBasedVideo(
        nullptr, [&] { error = true; }, nullptr);
    EXPECT_TRUE(error);
    EXPECT_EQ(store.GetInt("PlayerRef"), 1);
  }
  engine.reset();
  Mahjong::Async::Install(nullptr);
}

}  // namespace
