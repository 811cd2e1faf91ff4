/*
 * Starts the whole set of services on a real engine and steps its frame loop, as the desktop game
 * would run them. One test follows ads, reminders and the stored start marker through a move to
 * the background. The other watches the data folder with inotify and counts how often each file is
 * replaced. In both, the store is built before the services and the engine outlives them, and
 * Async is uninstalled last because it is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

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
  // Written before the services are built, so that they find it. The -1 makes each rewarded load
  // fail, while interstitials keep their defaults.
  std::ofstream(folder.path() / "ads.json") << R"({"rewarded":{"failLoads":-1}})";
  auto engine = TestSupport::MakeEngine();
  {
    Mahjong::KeyValueStore store(folder.path() / "prefs.json");
    Mahjong::GameServices services(*engine, store, folder.path(), {});
    EXPECT_EQ(Mahjong::GameServices::Instance(), &services);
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
    // An injected state is applied by the next engine step, hence the single frame before the
    // check. The two recalls then join the two start reminders.
    engine->lifecycle().Inject(Platform::AppState::Background);
    frames(1);
    ASSERT_EQ(services.Notifications().Scheduled().size(), 4u);
    EXPECT_EQ(services.Notifications().Scheduled()[3].text, "Daily");
    bool error = false;
    services.Ads().ShowRewardBasedVideo(
        nullptr, [&] { error = true; }, nullptr);
    // With no rewarded ad ready, the error callback runs inside the call, so no frame is needed.
    EXPECT_TRUE(error);
    EXPECT_EQ(store.GetInt("PlayerRef"), 1);
  }
  EXPECT_EQ(Mahjong::GameServices::Instance(), nullptr);
  engine.reset();
  Mahjong::Async::Install(nullptr);
}

// Saves into a folder, by file: an atomic save renames its temporary file ".<file>.tmp<n>" over the
// file. The temporary names are counted, as they differ (inotify merges repeated equal events).
class SavesSeen {
 public:
  explicit SavesSeen(const std::filesystem::path& folder) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // A rename reports the old name with IN_MOVED_FROM, which is the temporary one. The watch
    // covers the folder itself, not its subfolders.
    inotify_add_watch(fd, folder.c_str(), IN_MOVED_FROM);
  }
  ~SavesSeen() { close(fd); }
  // Empties the event queue, so each call counts the saves since the previous one. The descriptor
  // does not block: once nothing is left, read returns -1 and the loop ends.
  std::map<std::string, int> Take() {
    std::map<std::string, int> seen;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        const std::string name = event->len ? event->name : "";
        // For ".prefs.json.tmp3" the suffix is found at 11, and the 10 characters from position 1
        // give "prefs.json". Other names are ignored.
        if (const auto tmp = name.rfind(".tmp"); name.starts_with('.') && tmp != std::string::npos)
          ++seen[name.substr(1, tmp - 1)];
        // Events vary in size: len is the length of the name with its padding, and is 0 when there
        // is no name.
        at += sizeof(inotify_event) + event->len;
      }
    return seen;
  }

 private:
  int fd;
};

// Each save is flushed to the disk, and the start runs on a frame: it saves each file at most once.
TEST(GameServices, AStartSavesEachFileAtMostOnce) {
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  Localization::LocalizeUtils::Load("1,notification_1,n,r,Month,a,b,c\n2,notification_2,n,r,Daily,a,b,c\n", "test");
  auto engine = TestSupport::MakeEngine();
  SavesSeen saves(folder.path());
  // Both runs use the same folder, so the second one starts from the files the first one left.
  for (const char* run : {"first start", "next start"}) {
    SCOPED_TRACE(run);
    Mahjong::KeyValueStore store(folder.path() / "prefs.json");
    Mahjong::GameServices services(*engine, store, folder.path(), {});
    services.Start();
    // This Take covers the start alone; the one after the loop covers the 90 frames.
    for (const auto& [file, count] : saves.Take()) EXPECT_LE(count, 1) << file;
    for (int i = 0; i < 90; ++i) {
      engine->Step();
      ServicesTest::DrainMainThread();
    }
    EXPECT_EQ(services.Notifications().Scheduled().size(), 2u);
    EXPECT_EQ(store.GetInt("PlayerRef"), 1);
    for (const auto& [file, count] : saves.Take()) EXPECT_LE(count, 1) << file << " after the start";
  }
  engine.reset();
  Mahjong::Async::Install(nullptr);
}

}  // namespace
