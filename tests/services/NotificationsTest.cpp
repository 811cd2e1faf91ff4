/*
 * Checks the reminders from scheduling to the JSON file that stores them, under a fixed clock and
 * a UTC time zone. The start reminders use ids 0 and 1, while the push manager numbers its own
 * from 100, adding them on a move to the background and removing them on the return. Expected
 * times are mostly read back through a second service opened on the same folder, which proves they
 * were saved. The notification facade keeps a plain pointer to the service, so it is cleared
 * before the service goes away. The last tests repeat this through the engine's lifecycle and the
 * profile report.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <fstream>

#include "data/KeyValueStore.h"
#include "gameplay/Async.h"
#include "platform/EngineFixture.h"
#include "services/FileNotificationService.h"
#include "services/LocalNotification.h"
#include "services/LocalPushManager.h"
#include "services/LocalizeUtils.h"
#include "services/NotificationManager.h"
#include "services/TimeManager.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono;
using Mahjong::FileNotificationService;
using Mahjong::LocalPushManager;

class NotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The zone member has set TZ by now; tzset makes the C library take it over.
    tzset();
    Localization::LocalizeUtils::Load(
        "99,notification_1,n,r,Tiles miss you,a,b,c\n100,notification_2,n,r,Daily is ready,a,b,c\n", "test");
    service = std::make_unique<FileNotificationService>(folder.path());
    Mahjong::LocalNotification::SetService(service.get());
    // The default moment is half an hour before a new day, month and year, so a carry mistake
    // shows in the expected dates.
    At(local_days{year{2026} / 12 / 31} + hours{23} + minutes{30});
  }
  void TearDown() override {
    // The facade and the clock are static and would otherwise reach into the next test.
    Mahjong::LocalNotification::SetService(nullptr);
    General::TimeManager::SetClock(nullptr);
  }
  // The clock reads this local time (the zone is UTC).
  void At(General::LocalTime local) {
    // In UTC, local and system time have the same count since the epoch, so the value is carried
    // over unchanged.
    const sys_seconds now{local.time_since_epoch()};
    General::TimeManager::SetClock([now] { return now; });
  }
  std::vector<std::pair<int, std::string>> Schedule() const {
    std::vector<std::pair<int, std::string>> out;
    // A fresh service reads the file, so the result is what was saved and not what the fixture's
    // service holds in memory.
    const FileNotificationService stored(folder.path());
    for (const auto& n : stored.Scheduled()) out.emplace_back(n.id, FileNotificationService::FormatTime(n.fireTime));
    return out;
  }

  TestSupport::ScopedEnv zone{"TZ", std::string("UTC0")};
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  std::unique_ptr<FileNotificationService> service;
};

// With an empty list the monthly recall gets id 100 and the daily one 101; each list entry comes
// before them and moves both up by one.
Mahjong::LocalPushSettings Recalls(std::vector<Mahjong::LocalPushData> list = {}) {
  Mahjong::LocalPushSettings s;
  s.listData = std::move(list);
  s.isMonthlyRecall = true;
  s.MonthlyRecallMessage = "A new month of puzzles";
  s.isDailyRecall = true;
  s.DailyRecallMessage = "Your daily challenge";
  s.DailyRecallHour = 19;
  return s;
}

TEST_F(NotificationsTest, StartRemindersAndThePermissionAskedOncePerInstallation) {
  Mahjong::KeyValueStore store(folder.path() / "prefs.json");
  {
    Mahjong::NotificationManager manager(*service, store);
    manager.Start();
  }
  EXPECT_EQ(store.GetInt("PlayerRef"), 1);
  const auto& scheduled = service->Scheduled();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].text, "Tiles miss you");
  EXPECT_EQ(scheduled[0].channel, "Corvane Tessaly Channel");
  EXPECT_EQ(scheduled[0].title, "Lumora");
  EXPECT_EQ(scheduled[1].text, "Daily is ready");
  EXPECT_EQ(scheduled[1].repeatSeconds, 7 * 86400);
  // One and two days after the start at 23:30 on 31 December; the second then repeats weekly.
  EXPECT_EQ(Schedule(),
            (std::vector<std::pair<int, std::string>>{{0, "2027-01-01T23:30:00"}, {1, "2027-01-02T23:30:00"}}));
  // The player turned the permission off since: a second start does not ask again.
  std::ofstream(service->Path()) << R"({"permission": false})";
  service = std::make_unique<FileNotificationService>(folder.path());
  Mahjong::NotificationManager(*service, store).Start();
  EXPECT_FALSE(service->HasPermission());
  EXPECT_EQ(service->Scheduled().size(), 2u);
}

TEST_F(NotificationsTest, BackgroundSchedulesOnceAcrossMidnightAndTheYearsEnd) {
  // The delays count from the start at 23:30, not from the move to the background: three days end
  // at 23:30 on 3 January, and ten minutes end at 23:40.
  LocalPushManager push(Recalls({{3, Mahjong::TimeType::Day, "Three days"}, {10, Mahjong::TimeType::Min, "Soon"}}));
  push.Start();
  push.Init();
  At(local_days{year{2026} / 12 / 31} + hours{23} + minutes{45});  // the 10 minutes have passed
  push.OnBackground();
  // A second move to the background without a return between them adds nothing; the log count
  // below confirms it.
  push.OnBackground();
  // The entry whose time has passed is left out but keeps its number, so 101 is missing. The
  // monthly recall falls on the first of the next month at midnight, the daily one on the next
  // 19:00.
  EXPECT_EQ(Schedule(), (std::vector<std::pair<int, std::string>>{
                            {100, "2027-01-03T23:30:00"}, {102, "2027-01-01T00:00:00"}, {103, "2027-01-01T19:00:00"}}));
  EXPECT_EQ(service->Scheduled().back().repeatSeconds, 86400);
  EXPECT_EQ(service->Scheduled().front().channel, "lumora_reminders");
  EXPECT_EQ(std::count(log.debug.begin(), log.debug.end(),
                       "Create notification: Lumora message: Your daily challenge pushTime: 2027-01-01T19:00:00"),
            1);
}

TEST_F(NotificationsTest, DailyRecallAfterTheHourIsTomorrow) {
  At(local_days{year{2026} / 3 / 10} + hours{22});
  LocalPushManager push(Recalls());
  push.Start();
  push.OnBackground();
  // 22:00 is past the recall hour of 19, so the daily reminder moves from 10 to 11 March.
  EXPECT_EQ(Schedule(),
            (std::vector<std::pair<int, std::string>>{{100, "2026-04-01T00:00:00"}, {101, "2026-03-11T19:00:00"}}));
}

TEST_F(NotificationsTest, ForegroundClearsOnlyItsOwnRemindersAndAllowsANewRound) {
  Mahjong::KeyValueStore store(folder.path() / "prefs.json");
  Mahjong::NotificationManager(*service, store).Start();
  LocalPushManager push(Recalls());
  push.Start();
  push.Init();
  EXPECT_EQ(service->Scheduled().size(), 2u) << "set-up keeps the start reminders";
  push.OnBackground();
  EXPECT_EQ(service->Scheduled().size(), 4u);
  // Removes ids 100 and 101 and leaves 0 and 1. It also ends the round, so the next move to the
  // background schedules again.
  push.OnForeground();
  EXPECT_EQ(Schedule().size(), 2u);
  EXPECT_EQ(Schedule()[0].first, 0);
  EXPECT_EQ(Schedule()[1].first, 1);
  push.OnBackground();
  EXPECT_EQ(service->Scheduled().size(), 4u);
}

TEST_F(NotificationsTest, OpenedNotificationIsHandedOverOnceAtSetUp) {
  std::ofstream(service->Path()) << R"({"permission": true, "openedBy": {"id": 103, "channel": "c", "data": "x"}})";
  service = std::make_unique<FileNotificationService>(folder.path());
  // The facade was given the service that has just been replaced, so it needs the new pointer
  // before Init uses it.
  Mahjong::LocalNotification::SetService(service.get());
  LocalPushManager push(Recalls());
  std::vector<int> opened;
  push.Init();
  EXPECT_FALSE(service->TakeOpenedBy()) << "taken by the set-up";
  Mahjong::LocalNotification::OnNotificationOpened = [&](const Mahjong::OpenedNotification& n) {
    opened.push_back(n.id);
  };
  // Init has already taken the opened notification, so entering the application finds none and the
  // callback stays silent.
  Mahjong::LocalNotification::OnApplicationEnter();
  EXPECT_TRUE(opened.empty());
}

TEST_F(NotificationsTest, ScheduleFileRoundTripsAndADamagedOneIsLogged) {
  Mahjong::ScheduledNotification n;
  n.id = 7;
  n.channel = "c";
  n.title = "t";
  // The quotes have to be escaped in the JSON and come back unchanged; the odd seconds below show
  // that the time is not cut to minutes.
  n.text = "line \"quoted\"";
  n.fireTime = local_days{year{2027} / 2 / 28} + hours{8} + minutes{5} + seconds{9};
  n.repeatSeconds = 60;
  service->Schedule(n);
  service->RegisterChannel("c", "Channel", "d");
  const FileNotificationService again(folder.path());
  ASSERT_EQ(again.Scheduled().size(), 1u);
  EXPECT_EQ(again.Scheduled()[0].text, n.text);
  EXPECT_EQ(again.Scheduled()[0].fireTime, n.fireTime);
  EXPECT_EQ(again.Scheduled()[0].repeatSeconds, 60);

  // Cut-off JSON, an entry without its other fields, and a date that does not exist, 30 February.
  // Each leaves the schedule empty.
  for (const char* damaged :
       {"{", R"({"notifications":[{"id":1}]})",
        R"({"notifications":[{"id":1,"channel":"c","title":"t","text":"x","fireTime":"2027-02-30T00:00:00"}]})"}) {
    SCOPED_TRACE(damaged);
    // Cleared so that the error found below belongs to this text and not to the one before.
    log.errors.clear();
    std::ofstream(service->Path()) << damaged;
    EXPECT_TRUE(FileNotificationService(folder.path()).Scheduled().empty());
    EXPECT_TRUE(log.ErrorContains("no notification is scheduled"));
  }
}

TEST_F(NotificationsTest, OnlyAChangeIsSavedAndHeldChangesLandTogether) {
  Mahjong::ScheduledNotification n;
  n.id = 7;
  n.channel = "c";
  n.fireTime = local_days{year{2027} / 2 / 28};
  service->Schedule(n);
  service->RegisterChannel("c", "Channel", "d");
  // A save replaces the file, so an unchanged inode means nothing was written.
  auto inode = [&] {
    struct stat st {};
    // A failed stat gives 0, a value that real files do not normally have.
    return ::stat(service->Path().c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  FileNotificationService reread(folder.path());
  const auto before = inode();
  // The same channel, the same notification and the removal of an unknown id change nothing, so
  // none of them may write the file.
  reread.RegisterChannel("c", "Channel", "d");
  reread.Schedule(n);
  reread.Cancel(99);
  EXPECT_EQ(inode(), before);

  // While saves are held, changes stay in memory: adding 8 and removing 7 reach the file in one
  // write at the release.
  reread.HoldSaves();
  n.id = 8;
  reread.Schedule(n);
  reread.Cancel(7);
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(Schedule().front().first, 7) << "the file keeps what was saved before";
  reread.ReleaseSaves();
  EXPECT_NE(inode(), before);
  ASSERT_EQ(Schedule().size(), 1u);
  EXPECT_EQ(Schedule().front().first, 8);
}

TEST(AppLifecycle, WindowFocusDrivesTheRemindersThroughTheEngine) {
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  // Declared outside the block, so the engine outlives the service and the push manager that
  // follows its lifecycle.
  auto engine = TestSupport::MakeEngine();
  {
    FileNotificationService service(folder.path());
    Mahjong::LocalNotification::SetService(&service);
    LocalPushManager push(Recalls());
    push.Start();
    push.Follow(engine->lifecycle());
    std::vector<Platform::AppState> changes;
    engine->lifecycle().Changed.Join([&](Platform::AppState s) { changes.push_back(s); });
    engine->lifecycle().Inject(Platform::AppState::Background);  // focus lost
    // Two equal states before a step count as one change, so the listener records a single
    // Background.
    engine->lifecycle().Inject(Platform::AppState::Background);  // then minimised
    EXPECT_TRUE(service.Scheduled().empty()) << "applied at the next frame";
    engine->Step();
    EXPECT_EQ(service.Scheduled().size(), 2u);
    // 1.1 s is just enough to pass the one-second delay of the set-up.
    engine->StepSeconds(1.1f);
    EXPECT_TRUE(push.Inited()) << "the channel is set up 1 s after the start";
    engine->lifecycle().Inject(Platform::AppState::Foreground);
    engine->Step();
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(changes,
              (std::vector<Platform::AppState>{Platform::AppState::Background, Platform::AppState::Foreground}));
    // Cleared while the service still exists, as it is destroyed at the end of this block.
    Mahjong::LocalNotification::SetService(nullptr);
  }
  engine.reset();
  Mahjong::Async::Install(nullptr);
}

}  // namespace

#include "data/ProfileReport.h"

namespace {

// Reopening the unnamed namespace in the same source file keeps the fixture visible here. The
// report is read from the folder alone: it is empty before a schedule exists, then lists the
// monthly recall at index 0 and the daily one at index 1.
TEST_F(NotificationsTest, ProfileReportShowsTheSchedule) {
  EXPECT_TRUE(Mahjong::ReadProfileReport(folder.path()).json["notifications"].empty());
  LocalPushManager push(Recalls());
  push.Start();
  push.OnBackground();
  const auto report = Mahjong::ReadProfileReport(folder.path());
  ASSERT_EQ(report.json["notifications"].size(), 2u);
  EXPECT_EQ(report.json["notifications"][1]["id"], 101);
  EXPECT_EQ(report.json["notifications"][1]["fireTime"], "2027-01-01T19:00:00");
  EXPECT_EQ(report.json["notifications"][1]["text"], "Your daily challenge");
}

}  // namespace
