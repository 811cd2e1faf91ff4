/*
 * Checks that a file-backed store of typed values survives being reopened, and how the data folder
 * is picked from environment variables. The store tests open a second KeyValueStore on the same
 * path to see what reached the disk. The folder tests set or clear all the variables involved, so
 * the result does not depend on the machine.
 */
#include <gtest/gtest.h>

#include "data/AppDataFolder.h"
#include "data/KeyValueStore.h"
#include "data/PlayerFile.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;

TEST(KeyValueStore, ValuesKeepTheirKindAcrossRuns) {
  TempFolder dir;
  const auto path = dir.path() / KeyValueStore::FileName;
  {
    // This store is destroyed at the end of the inner block, so the reads below come from the
    // file.
    KeyValueStore store(path);
    store.SetInt("InterAdCurrentCount", 4);
    store.SetFloat("ratio", 0.25);
    store.SetString("exportKey", "/home/designer/maps");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
  }
  KeyValueStore store(path);
  EXPECT_EQ(store.GetInt("InterAdCurrentCount"), 4);
  EXPECT_EQ(store.GetFloat("ratio"), 0.25);
  EXPECT_EQ(store.GetFloat("InterAdCurrentCount"), 4.0) << "an integer reads as a float";
  EXPECT_EQ(store.GetInt("ratio", -1), -1) << "a float is not an integer";
  EXPECT_EQ(store.GetString("exportKey"), "/home/designer/maps");
  EXPECT_EQ(store.GetString("InterAdCurrentCount", "none"), "none");
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  // The store is still open when a second one reads the path, so the deletion must already be on
  // disk.
  store.DeleteAll();
  EXPECT_FALSE(KeyValueStore(path).HasKey("exportKey"));
}

TEST(KeyValueStore, AFileThatIsNotAJsonObjectReadsAsEmptyAndIsKeptAsBad) {
  TempFolder dir;
  const auto path = dir.path() / KeyValueStore::FileName;
  for (const char* damaged : {"{\"InterAdCurrentCount\": 3", "[1, 2]", ""}) {
    SCOPED_TRACE(damaged);
    TestSupport::WriteAll(path, damaged);
    TestSupport::LogCapture log;
    KeyValueStore store(path);
    EXPECT_FALSE(store.HasKey("InterAdCurrentCount"));
    EXPECT_TRUE(log.ErrorContains(path.string()));
    // Opening a damaged file leaves it as it is. The first write afterwards must save the old
    // content under BadCopyPath before replacing it, and in later rounds that copy has to hold the
    // newest damage.
    EXPECT_EQ(TestSupport::ReadAll(path), damaged);
    store.SetInt("TotalTest", 1);
    EXPECT_EQ(TestSupport::ReadAll(DataUtils::BadCopyPath(path)), damaged);
    EXPECT_EQ(KeyValueStore(path).GetInt("TotalTest"), 1);
  }
}

TEST(AppDataFolder, TheVariableWinsThenTheUsersDataHome) {
  struct Case {
    std::optional<std::string> dataDir, xdg, home;
    std::string expected;
  };
  // LUMORA_DATA_DIR is used as given, while the other two get Lumora/Lumora appended. An empty
  // variable counts as unset, and a relative XDG_DATA_HOME is passed over in favour of HOME.
  const Case cases[] = {
      {"/srv/lumora-test", "/xdg", "/home/ann", "/srv/lumora-test"},
      {std::nullopt, "/xdg", "/home/ann", "/xdg/Lumora/Lumora"},
      {"", "/xdg", "/home/ann", "/xdg/Lumora/Lumora"},
      {std::nullopt, "relative/xdg", "/home/ann", "/home/ann/.local/share/Lumora/Lumora"},
      {std::nullopt, std::nullopt, "/home/ann", "/home/ann/.local/share/Lumora/Lumora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv dataDir("LUMORA_DATA_DIR", c.dataDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(AppDataFolder(), std::filesystem::path(c.expected));
  }
  ScopedEnv dataDir("LUMORA_DATA_DIR", std::nullopt);
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  EXPECT_THROW(AppDataFolder(), std::runtime_error);
}

TEST(AppDataFolder, IsMadeOnlyWhenAskedTo) {
  TempFolder dir;
  ScopedEnv dataDir("LUMORA_DATA_DIR", (dir.path() / "new" / "folder").string());
  // AppDataFolder only works out the path; EnsureAppDataFolder creates it, including the missing
  // parent "new".
  EXPECT_FALSE(std::filesystem::exists(AppDataFolder()));
  EXPECT_TRUE(std::filesystem::is_directory(EnsureAppDataFolder()));
}

}  // namespace
