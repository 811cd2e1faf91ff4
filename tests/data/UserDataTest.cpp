/*
 * Checks the player's profile: what a save stores, what a load accepts or corrects, and how the
 * counters and the daily challenge change it. Tests either go through UserData alone or write the
 * FlatBuffers table by hand, which allows values and gaps that a normal save would not produce.
 * Where a test changes a profile and then loads a second UserData without calling Save, it shows
 * that the changing method saved by itself. The daily challenge tests replace the clock and the
 * time zone, so their answers do not depend on when or where they run.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <climits>
#include <optional>

#include "data/DataPaths.h"
#include "data/FileIO.h"
#include "data/PlayerFile.h"
#include "data/UserData.h"
#include "data/UserFile.h"
#include "data/user_generated.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace General;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;

class UserDataTest : public testing::Test {
 protected:
  // Writes a profile file as another build of the game might have, field by field.
  void WriteProfile(const std::function<void(SharedData::Data::DUserBuilder&)>& fill) {
    flatbuffers::FlatBufferBuilder builder(1024);
    SharedData::Data::DUserBuilder user(builder);
    // The table is already open while fill runs, and FlatBuffers forbids building a string inside
    // an open table, so fill can add plain numbers and flags only.
    fill(user);
    builder.Finish(user.Finish());
    std::filesystem::create_directories(Config::DataFolderPath());
    Mahjong::DataUtils::WriteToFile(Config::LocalDataPath(), {builder.GetBufferPointer(), builder.GetSize()});
  }
  // The returned pointer refers into the bytes member, so it is valid only until the next call,
  // which replaces them.
  const SharedData::Data::DUser* ReadProfile() {
    bytes = Mahjong::DataUtils::LoadFile(Config::LocalDataPath());
    return flatbuffers::GetRoot<SharedData::Data::DUser>(bytes.data());
  }

  TempFolder dir;
  ScopedEnv env{"LUMORA_DATA_DIR", dir.path().string()};
  std::vector<std::uint8_t> bytes;
};

TEST_F(UserDataTest, EverySavedFieldComesBack) {
  UserData saved;
  saved.hasSound = false;
  saved.currentSkin = 3;
  saved.currentStar = 77;
  saved.currentPack = 4;
  saved.currentMap = 13;
  saved.lastDailyTime = 1'798'000'000;
  saved.currentDailyLeft = 2;
  // Four flags are set and three others stay false, so a flag stored in or read from the wrong
  // field shows up in the checks below.
  saved.seeSelectTutorial = saved.seeEndChallengeTutorial = saved.isRated = saved.isTutorial2 = true;
  saved.challengeTutorialStep = 2;
  saved.rateCount = 6;
  saved.currentEvent = "winter";
  saved.playCount = 40;
  saved.lastTimeOpen = 1'798'025'200;
  saved.localRating = 4;
  saved.rateBtnPress = 1;
  saved.bgmName = "2_Morning Tea";
  saved.openGameCount = 9;
  saved.Save();

  UserData loaded;
  loaded.Load();
  EXPECT_FALSE(loaded.hasSound);
  EXPECT_TRUE(loaded.hasMusic);
  EXPECT_EQ(loaded.currentSkin, 3);
  EXPECT_EQ(loaded.currentStar, 77);
  EXPECT_EQ(loaded.currentPack, 4);
  EXPECT_EQ(loaded.currentMap, 13);
  EXPECT_EQ(loaded.lastDailyTime, 1'798'000'000);
  EXPECT_EQ(loaded.currentDailyLeft, 2);
  EXPECT_TRUE(loaded.seeSelectTutorial && loaded.seeEndChallengeTutorial && loaded.isRated && loaded.isTutorial2);
  EXPECT_FALSE(loaded.seeStartChallengeTutorial || loaded.isShowingRate || loaded.isTutorial1);
  EXPECT_EQ(loaded.challengeTutorialStep, 2);
  EXPECT_EQ(loaded.rateCount, 6);
  EXPECT_EQ(loaded.currentEvent, "winter");
  EXPECT_EQ(loaded.playCount, 40);
  EXPECT_EQ(loaded.lastTimeOpen, 1'798'025'200);
  EXPECT_EQ(loaded.localRating, 4);
  EXPECT_EQ(loaded.rateBtnPress, 1);
  EXPECT_EQ(loaded.bgmName, "2_Morning Tea");
  EXPECT_EQ(loaded.openGameCount, 9);
}

TEST_F(UserDataTest, FalseAndZeroAreLeftOutOfTheFile) {
  UserData u;
  u.hasMusic = false;
  u.hasSound = true;
  u.localRating = 5;
  u.Save();
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(ReadProfile());
  // False and 0 are the schema defaults and take no space. True differs from the default, so the
  // sound flag is really stored.
  EXPECT_FALSE(table->CheckField(SharedData::Data::DUser::VT_MUSIC));
  EXPECT_TRUE(table->CheckField(SharedData::Data::DUser::VT_SOUND));
  EXPECT_FALSE(table->CheckField(SharedData::Data::DUser::VT_TOTALSTAR));
  EXPECT_EQ(ReadProfile()->localRating(), 5);
}

TEST_F(UserDataTest, StoredPackBelowTwoLoadsAsPackOne) {
  for (const auto& [stored, loaded] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{7, 7}}) {
    // The binding is copied into a capture of its own because C++ before C++20 does not let a
    // lambda capture a structured binding by name.
    WriteProfile([stored = stored](auto& b) { b.add_currentPack(stored); });
    UserData u;
    u.Load();
    EXPECT_EQ(u.currentPack, loaded) << "stored " << stored;
    EXPECT_EQ(u.currentMap, 0) << "the map is taken as stored";
  }
}

TEST_F(UserDataTest, AnAbsentOrEmptyTrackLoadsAsTheDefault) {
  // Here the track field is absent altogether; further down it comes from a save with an empty
  // name. The star count shows that the rest of the profile was still read.
  WriteProfile([](auto& b) { b.add_totalStar(3); });
  UserData absent;
  absent.Load();
  EXPECT_EQ(absent.bgmName, "1_Classic");
  EXPECT_EQ(absent.currentStar, 3);
  EXPECT_TRUE(absent.currentEvent.empty());

  UserData empty;
  empty.bgmName.clear();
  empty.Save();
  UserData loaded;
  loaded.Load();
  EXPECT_EQ(loaded.bgmName, "1_Classic");
}

TEST_F(UserDataTest, AMissingProfileIsFreshSilently) {
  TestSupport::LogCapture log;
  UserData u;
  // Values set before Load show what it does to an object already in use: the stars must go back
  // to 0, while the session count survives.
  u.currentStar = 50;
  u.sessionCount = 4;
  u.Load();
  EXPECT_EQ(u.currentStar, 0);
  EXPECT_EQ(u.currentPack, 1);
  EXPECT_EQ(u.localRating, 5);
  EXPECT_EQ(u.sessionCount, 4) << "Reset keeps the session count";
  EXPECT_TRUE(log.errors.empty());
  // Loading a missing profile must not create one.
  EXPECT_FALSE(DataUtils::HasData());
}

TEST_F(UserDataTest, ADamagedProfileResetsIsLoggedAndIsKeptAsBadOnTheNextSave) {
  UserData good;
  good.currentStar = 120;
  good.Save();
  std::string damaged = TestSupport::ReadAll(Config::LocalDataPath());
  // Half of a real profile is a harder case than noise, since its beginning is still what a good
  // file would have.
  damaged.resize(damaged.size() / 2);
  TestSupport::WriteAll(Config::LocalDataPath(), damaged);

  UserData u;
  {
    TestSupport::LogCapture log;
    u.Load();
    EXPECT_TRUE(log.ErrorContains(Config::LocalDataPath().string()));
  }
  EXPECT_EQ(u.currentStar, 0);
  EXPECT_EQ(TestSupport::ReadAll(Config::LocalDataPath()), damaged) << "loading never repairs the file";

  // AddStar saves by itself, so this is the next save. It counts from the reset profile, giving 0
  // + 2 = 2 and not 122.
  u.AddStar(2);
  EXPECT_EQ(TestSupport::ReadAll(Mahjong::DataUtils::BadCopyPath(Config::LocalDataPath())), damaged);
  UserData after;
  after.Load();
  EXPECT_EQ(after.currentStar, 2);
}

TEST_F(UserDataTest, CountersAndOneShotFlags) {
  UserData u;
  u.AddStar(2);
  u.AddStar(1);
  EXPECT_EQ(u.currentStar, 3);
  // Returns the stars added since the last call, here 2 + 1, and sets that sum back to 0, so a
  // second call gives 0. currentStar is not affected.
  EXPECT_EQ(u.GetAddedStar(), 3);
  EXPECT_EQ(u.GetAddedStar(), 0);

  u.SetFullStar();
  EXPECT_TRUE(u.CheckFullStars());
  // Asking clears the flag, so the answer is true once for each time it is set. CheckNewPack below
  // works the same way.
  EXPECT_FALSE(u.CheckFullStars());

  u.currentMap = 24;
  // Moves from pack 1 to 2 and starts it at map 1, whatever map was reached before. IncreaseMap
  // then makes it map 2, as the saved file shows.
  u.IncreasePack();
  EXPECT_EQ(u.currentPack, 2);
  EXPECT_EQ(u.currentMap, 1);
  EXPECT_TRUE(u.CheckNewPack());
  EXPECT_FALSE(u.CheckNewPack());
  u.IncreaseMap();

  UserData saved;
  saved.Load();
  EXPECT_EQ(saved.currentStar, 3);
  EXPECT_EQ(saved.currentPack, 2);
  EXPECT_EQ(saved.currentMap, 2);
}

TEST_F(UserDataTest, CountsOutOfRangeAreBroughtIntoItAndNothingWraps) {
  // These values lie at or beyond the ends of their ranges. The file itself is well formed, so the
  // load still counts as Loaded and corrects field by field.
  WriteProfile([](auto& b) {
    b.add_totalStar(INT_MIN);
    b.add_currentMap(INT_MAX);
    b.add_currentPack(INT_MAX);
    b.add_playCount(-3);
    b.add_currentDailyLeft(-1);
    b.add_countedStars(-7);
  });
  TestSupport::LogCapture log;
  UserData u;
  ASSERT_EQ(u.Load(), DataUtils::LoadStatus::Loaded);
  EXPECT_EQ(u.currentStar, 0);
  EXPECT_EQ(u.playCount, 0);
  EXPECT_EQ(u.currentDailyLeft, 0);
  // The lowest value of countedStars is -1, not 0, so -7 becomes -1.
  EXPECT_EQ(u.countedStars, -1);
  EXPECT_TRUE(log.ErrorContains("totalStar -2147483648 is out of range, read as 0"));
  // One more than INT_MAX would be signed overflow, which C++ leaves undefined, so the counters
  // stay at the top instead.
  u.IncreaseMap();
  EXPECT_EQ(u.currentMap, INT_MAX);
  u.IncreasePack();
  EXPECT_EQ(u.currentPack, INT_MAX);
  // The stars were read as 0, so the first call lands exactly on INT_MAX and the second has no
  // room left.
  u.AddStar(INT_MAX);
  u.AddStar(5);
  EXPECT_EQ(u.currentStar, INT_MAX);
}

TEST_F(UserDataTest, PlayDailyUsesUpAPlayAndStampsIt) {
  UserData u;
  u.currentDailyLeft = 1;
  u.PlayDaily(1000);
  EXPECT_EQ(u.currentDailyLeft, 0);
  EXPECT_EQ(u.lastDailyTime, 1000);
  // With no plays left the call changes nothing: the count does not go to -1 and the stamp keeps
  // the time of the last counted play.
  u.PlayDaily(2000);  // a play given by a rewarded video when none was left
  EXPECT_EQ(u.currentDailyLeft, 0);
  EXPECT_EQ(u.lastDailyTime, 1000);
  UserData saved;
  saved.Load();
  EXPECT_EQ(saved.lastDailyTime, 1000);
}

// Fixes the process time zone for a test and restores it after.
class ScopedTimeZone {
 public:
  // The member sets TZ before the body runs, and tzset makes the C library read it.
  explicit ScopedTimeZone(const char* tz) : env_("TZ", std::string(tz)) { tzset(); }
  ~ScopedTimeZone() { tzset(); }

 private:
  ScopedEnv env_;
};

// Turns a local date and time into Unix seconds by taking off the zone's lead. With an offset of 7
// hours, 01:00 on 23 December is 18:00 on the 22nd in universal time.
std::int64_t UnixOf(int year, unsigned month, unsigned day, int hour, int minute, int second, int offsetSeconds) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / month / day};
  return (date + hours{hour} + minutes{minute} + seconds{second} - seconds{offsetSeconds}).time_since_epoch().count();
}

TEST(DailyChallenge, PlaysComeBackAtTheFirstCheckAfterLocalMidnight) {
  struct Case {
    const char* name;
    const char* tz;
    int offset;             // seconds ahead of universal time on these dates
    std::int64_t lastPlay;  // Unix seconds; 0 for a new profile
    std::int64_t now;
    int wait;       // expected answer
    int leftAfter;  // plays left after the check (1 before it)
  };
  constexpr int H = 3600;
  // The wait is the seconds to the next local midnight plus one: from 23:59:00 it is 60 + 1 = 61.
  // POSIX zone strings count the other way from the offset, so -7 means seven hours ahead. In the
  // <-05> case 23:30 and 00:30 are 04:30 and 05:30 of one universal day, yet the plays come back
  // because the local date changed. A different date is enough, even an earlier one.
  const Case cases[] = {
      {"new profile", "UTC0", 0, 0, UnixOf(2026, 12, 23, 10, 0, 0, 0), UserData::NoDailyWait, 3},
      {"same evening", "UTC0", 0, UnixOf(2026, 12, 23, 23, 0, 0, 0), UnixOf(2026, 12, 23, 23, 59, 0, 0), 61, 1},
      {"last second of the day", "UTC0", 0, UnixOf(2026, 12, 23, 8, 0, 0, 0), UnixOf(2026, 12, 23, 23, 59, 59, 0), 2,
       1},
      {"at midnight", "UTC0", 0, UnixOf(2026, 12, 23, 23, 59, 59, 0), UnixOf(2026, 12, 24, 0, 0, 0, 0),
       UserData::NoDailyWait, 3},
      {"day starts at local, not universal, midnight", "<+07>-7", 7 * H, UnixOf(2026, 12, 23, 1, 0, 0, 7 * H),
       UnixOf(2026, 12, 23, 10, 0, 0, 7 * H), 14 * H + 1, 1},
      {"one universal day, two local days", "<-05>5", -5 * H, UnixOf(2026, 12, 22, 23, 30, 0, -5 * H),
       UnixOf(2026, 12, 23, 0, 30, 0, -5 * H), UserData::NoDailyWait, 3},
      {"same day of another year", "UTC0", 0, UnixOf(2025, 12, 23, 12, 0, 0, 0), UnixOf(2026, 12, 23, 12, 0, 0, 0),
       UserData::NoDailyWait, 3},
      {"clock set back to an earlier day", "UTC0", 0, UnixOf(2026, 12, 23, 12, 0, 0, 0),
       UnixOf(2026, 12, 20, 12, 0, 0, 0), UserData::NoDailyWait, 3},
      // 2026-03-29 02:00 the clocks jump to 03:00: 01:00 to midnight is 22 real hours.
      {"the night the clocks move", "CET-1CEST,M3.5.0,M10.5.0/3", H, UnixOf(2026, 3, 29, 0, 30, 0, H),
       UnixOf(2026, 3, 29, 1, 0, 0, H), 22 * H + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTimeZone zone(c.tz);
    const UnixTime now{std::chrono::seconds{c.now}};
    // The clock is passed in as a function, so the check sees the case's time and not the real
    // one.
    UserData u([now] { return now; });
    u.lastDailyTime = c.lastPlay;
    // Starting at 1 tells a refill to 3 apart from a count left alone.
    u.currentDailyLeft = 1;
    EXPECT_EQ(u.CheckDailyChallenge(3), c.wait);
    EXPECT_EQ(u.currentDailyLeft, c.leftAfter);
  }
}

class InterfaceSettingsTest : public UserDataTest {};

TEST_F(InterfaceSettingsTest, UiScaleAndReduceMotionComeBackAndADamagedScaleIsTheDefault) {
  UserData saved;
  saved.uiScale = 175;
  saved.reduceMotion = true;
  saved.Save();
  UserData loaded;
  ASSERT_EQ(loaded.Load(), DataUtils::LoadStatus::Loaded);
  EXPECT_EQ(loaded.uiScale, 175);
  EXPECT_TRUE(loaded.reduceMotion);

  // A profile of an older build has neither; a scale outside 100..200 is read as 100, not clamped.
  struct Case {
    std::optional<int> stored;
    int expected;
    bool logged;
  };
  // 200 is the upper end and still accepted. 999, 50 and -1 are replaced by 100 and logged, while
  // an absent scale gives 100 silently, because a missing field is not damage.
  for (const Case& c : {Case{std::nullopt, 100, false}, Case{200, 200, false}, Case{999, 100, true},
                        Case{50, 100, true}, Case{-1, 100, true}}) {
    WriteProfile([&](auto& b) {
      b.add_totalStar(1);
      if (c.stored) b.add_uiScale(*c.stored);
    });
    TestSupport::LogCapture log;
    UserData u;
    ASSERT_EQ(u.Load(), DataUtils::LoadStatus::Loaded);
    EXPECT_EQ(u.uiScale, c.expected) << c.stored.value_or(0);
    EXPECT_FALSE(u.reduceMotion);
    EXPECT_EQ(log.ErrorContains("uiScale"), c.logged) << c.stored.value_or(0);
  }
}

}  // namespace
