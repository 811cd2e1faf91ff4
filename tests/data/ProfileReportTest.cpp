/*
 * Checks that the profile report shows what the save files hold and leaves the folder exactly as
 * it found it. The fixture points LUMORA_DATA_DIR at a temporary folder, so the game's own save
 * functions write there and ReadProfileReport reads the same folder by path. Where a snapshot is
 * taken before the read, it must equal one taken afterwards. The last test runs the creator tool
 * as a child process and expects it to print the same JSON that the function returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "data/DataPaths.h"
#include "data/ProfileReport.h"
#include "data/ProgressFile.h"
#include "data/UserData.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;

// Every file of a folder with its content, to show that reading changed nothing.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  // Keys are full paths, so an added, removed or renamed entry makes two snapshots differ just as
  // changed content does.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? TestSupport::ReadAll(entry.path()) : "<folder>";
  return files;
}

class ProfileReportTest : public testing::Test {
 protected:
  void SaveSomeProgress() {
    General::UserData u;
    u.currentStar = 14;
    u.currentPack = 2;
    u.hasMusic = false;
    u.bgmName = "3_Bamboo Breeze";
    u.Save();
    PackList packs;
    packs.Add(1, PackData(1, 24, 12));
    packs.Add(2, PackData(2, 1, 2));
    DataUtils::SavePackList(packs, General::Config::PackListPath());
  }

  // Must stay above env: members are built in order, and env needs this folder's path.
  TempFolder dir;
  ScopedEnv env{"LUMORA_DATA_DIR", dir.path().string()};
};

TEST_F(ProfileReportTest, ShowsTheSavedFieldsAndEveryPack) {
  SaveSomeProgress();
  const auto before = Snapshot(dir.path());
  const auto report = ReadProfileReport(dir.path());
  EXPECT_EQ(report.profileStatus, General::DataUtils::LoadStatus::Loaded);
  const auto& profile = report.json["profile"];
  EXPECT_EQ(profile.size(), 25u) << "every saved field";
  EXPECT_EQ(profile["currentStar"], 14);
  EXPECT_EQ(profile["currentPack"], 2);
  EXPECT_EQ(profile["hasMusic"], false);
  // SaveSomeProgress never sets the sound, so this is the default of a new UserData.
  EXPECT_EQ(profile["hasSound"], true);
  EXPECT_EQ(profile["bgmName"], "3_Bamboo Breeze");
  EXPECT_FALSE(profile.contains("addedStar")) << "unsaved fields are not part of the profile";
  // ordered_json compares objects with their keys in order, so this pins id, completed, totalStar
  // as the printed order too.
  EXPECT_EQ(report.json["packs"], nlohmann::ordered_json::parse(R"([{"id":1,"completed":24,"totalStar":12},
                                                                     {"id":2,"completed":1,"totalStar":2}])"));
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(ProfileReportTest, ADamagedProfileIsShownFreshAndLeftAsItIs) {
  SaveSomeProgress();
  TestSupport::WriteAll(General::Config::LocalDataPath(), "half a profi");
  TestSupport::WriteAll(General::Config::PackListPath(), "half a pack list");
  const auto before = Snapshot(dir.path());
  TestSupport::LogCapture log;
  const auto report = ReadProfileReport(dir.path());
  EXPECT_EQ(report.profileStatus, General::DataUtils::LoadStatus::Damaged);
  // The saved value was 14, so 0 shows that nothing of the old profile leaks through.
  EXPECT_EQ(report.json["profile"]["currentStar"], 0);
  EXPECT_TRUE(report.json["packs"].empty());
  EXPECT_EQ(Snapshot(dir.path()), before) << "no .bad copy, no repair";
}

TEST_F(ProfileReportTest, AnEmptyFolderStaysEmpty) {
  const auto report = ReadProfileReport(dir.path());
  EXPECT_EQ(report.profileStatus, General::DataUtils::LoadStatus::Missing);
  EXPECT_EQ(report.json["profile"]["currentPack"], 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ProfileReportTest, TextsThatAreNotUtf8AreShownEscaped) {
  struct Case {
    std::string stored, shown;
  };
  // Valid UTF-8 passes unchanged. The others hold a byte that UTF-8 never uses, a lead byte
  // without its follower, an encoded surrogate and an overlong form. In the second case the
  // backslash is doubled as well, so it can't be mistaken for an escape. Its literal is split
  // because b would otherwise be read as another hex digit.
  for (const Case& c :
       {Case{"Caf\xC3\xA9", "Caf\xC3\xA9"},
        Case{"a\xFF"
             "b\\",
             "a\\xFFb\\\\"},
        Case{"\xC3", "\\xC3"}, Case{"\xED\xA0\x80", "\\xED\\xA0\\x80"}, Case{"\xC0\xAF", "\\xC0\\xAF"}}) {
    General::UserData u;
    u.currentEvent = c.stored;
    u.bgmName = c.stored;
    u.Save();
    const auto report = ReadProfileReport(dir.path());
    EXPECT_EQ(report.json["profile"]["currentEvent"], c.shown);
    EXPECT_EQ(report.json["profile"]["bgmName"], c.shown);
    // dump throws on invalid UTF-8 by default, which is why the report has to escape such bytes
    // beforehand.
    EXPECT_NO_THROW(report.json.dump());
  }
}

TEST_F(ProfileReportTest, TheCreatorsProfileCommandPrintsTheReport) {
  const std::filesystem::path tool = LUMORA_CREATOR;
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  SaveSomeProgress();
  const auto before = Snapshot(dir.path());
  // The child inherits LUMORA_DATA_DIR from env, so the command needs no folder argument.
  FILE* pipe = popen((tool.string() + " profile --json").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Reads to the end before pclose, since a child with more output than the pipe holds would
  // otherwise not finish normally.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  const auto printed = nlohmann::ordered_json::parse(out);
  EXPECT_EQ(printed, ReadProfileReport(dir.path()).json);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

}  // namespace
