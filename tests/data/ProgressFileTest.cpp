/*
 * Checks how pack and level lists are stored as FlatBuffers files and read back, including files
 * that are missing, damaged or cut short while being written. The tests pass explicit paths inside
 * a temporary folder, so they need no environment variable. Some also look at the raw bytes
 * through the generated reader, because a round trip alone would not show what the file really
 * contains. The failing save is produced by lowering the process's file size limit for one scope.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "data/FileIO.h"
#include "data/PlayerFile.h"
#include "data/ProgressFile.h"
#include "data/progress_generated.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::LogCapture;
using TestSupport::ReadAll;
using TestSupport::TempFolder;
using TestSupport::WriteAll;

// Makes every write past `bytes` bytes of one file fail, as a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return EFBIG instead, so this comes before the limit is lowered.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops. The hard limit stays, because an ordinary process could not raise
    // it again in the destructor.
    rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

PackList ThreePacks() {
  PackList packs;
  packs.Add(1, PackData(1, 24, 60));
  packs.Add(2, PackData(2, 3, 7));
  packs.Add(3, PackData(3, 1, 0));
  return packs;
}

TEST(ProgressFile, PackListKeepsTheOrderPacksWereEntered) {
  TempFolder dir;
  PackList packs;
  // The ids 3, 1, 2 are neither rising nor falling, so a list sorted either way on saving or
  // loading would fail.
  packs.Add(3, PackData(3, 1, 2));
  packs.Add(1, PackData(1, 5, 15));
  packs.Add(2, PackData(2, 2, 4));
  DataUtils::SavePackList(packs, dir.path() / "pList");

  const auto bytes = DataUtils::LoadFile(dir.path() / "pList");
  // GetRoot copies nothing: root points into bytes, which must outlive it.
  const auto* root = flatbuffers::GetRoot<Data::DPackList>(bytes.data());
  ASSERT_EQ(root->packs()->size(), 3u);
  EXPECT_EQ(root->packs()->Get(0)->id(), 3);
  EXPECT_EQ(root->packs()->Get(1)->id(), 1);
  EXPECT_EQ(root->packs()->Get(2)->id(), 2);

  const PackList back = DataUtils::LoadPackList(dir.path() / "pList");
  std::vector<int> order;
  for (const auto& [id, pack] : back) order.push_back(id);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
  const PackData* one = back.Find(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->TotalCompletedMap, 5);
  EXPECT_EQ(one->TotalStar, 15);
}

TEST(ProgressFile, ZeroValuesAreLeftOutOfTheFileAndReadBackAsZero) {
  TempFolder dir;
  LevelList levels;
  levels.Add(4, LevelData(4, 0, 1));  // won once with no star
  DataUtils::SaveLevelList(levels, dir.path() / "p2");

  const auto bytes = DataUtils::LoadFile(dir.path() / "p2");
  // The generated tables hide their vtable look-up; the base class answers which fields exist.
  const auto* map =
      reinterpret_cast<const flatbuffers::Table*>(flatbuffers::GetRoot<Data::DMapList>(bytes.data())->maps()->Get(0));
  EXPECT_TRUE(map->CheckField(Data::DMap::VT_ID));
  // FlatBuffers omits a field equal to its schema default. The accessor would return 0 whether or
  // not the field was stored, so only the vtable can tell.
  EXPECT_FALSE(map->CheckField(Data::DMap::VT_STAR));
  EXPECT_TRUE(map->CheckField(Data::DMap::VT_FINISHEDCOUNT));

  const LevelList loaded = DataUtils::LoadLevelList(dir.path() / "p2");
  const LevelData* back = loaded.Find(4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Star, 0);
  EXPECT_EQ(back->FinishedCount, 1);
}

TEST(ProgressFile, MissingFileIsNoProgressWithoutAMessage) {
  TempFolder dir;
  LogCapture log;
  EXPECT_TRUE(DataUtils::LoadPackList(dir.path() / "pList").empty());
  EXPECT_TRUE(DataUtils::LoadLevelList(dir.path() / "p1").empty());
  EXPECT_TRUE(log.errors.empty());
}

TEST(ProgressFile, DamagedFileReadsAsNoProgressIsLoggedAndKeptUntilTheNextSave) {
  // An empty file, one shorter than the four-byte root offset, plain text and sixteen binary
  // bytes. The explicit lengths are needed because a string built from a bare literal ends at its
  // first zero byte.
  for (const std::string& damaged :
       {std::string(), std::string("\x10\x00\x00", 3), std::string("not a flatbuffer at all"),
        std::string("\x0c\x00\x00\x00\x08\x00\x0c\x00\x04\x00\x08\x00\xff\xff\xff\x7f", 16)}) {
    SCOPED_TRACE(testing::PrintToString(damaged));
    TempFolder dir;
    const auto path = dir.path() / "pList";
    WriteAll(path, damaged);
    {
      LogCapture log;
      EXPECT_TRUE(DataUtils::LoadPackList(path).empty());
      EXPECT_TRUE(log.ErrorContains(path.string()));
    }
    // Loading only reports the damage; the bytes stay in place and no copy is made yet.
    EXPECT_EQ(ReadAll(path), damaged);
    EXPECT_FALSE(std::filesystem::exists(DataUtils::BadCopyPath(path)));

    LogCapture quiet;
    // This save meets the damaged bytes, which must end up at BadCopyPath while the new list takes
    // over the original path.
    DataUtils::SavePackList(ThreePacks(), path);
    EXPECT_EQ(ReadAll(DataUtils::BadCopyPath(path)), damaged);
    EXPECT_EQ(DataUtils::LoadPackList(path).size(), 3u);
  }
}

TEST(ProgressFile, SaveOverAGoodFileKeepsNoBadCopy) {
  TempFolder dir;
  const auto path = dir.path() / "pList";
  DataUtils::SavePackList(ThreePacks(), path);
  // The first save finds no file at all; the second is the one that meets a good file and must not
  // set it aside.
  DataUtils::SavePackList(ThreePacks(), path);
  EXPECT_FALSE(std::filesystem::exists(DataUtils::BadCopyPath(path)));
}

TEST(ProgressFile, ASaveCutShortLeavesTheOldFileWhole) {
  TempFolder dir;
  const auto path = dir.path() / "p1";
  LevelList before;
  before.Add(1, LevelData(1, 3, 2));
  DataUtils::SaveLevelList(before, path);
  const std::string old = ReadAll(path);

  LevelList bigger;
  for (int id = 1; id <= 24; ++id) bigger.Add(id, LevelData(id, 3, 100 + id));
  {
    // The old file would fit under this limit, but 24 levels with no zero field need far more than
    // 16 extra bytes, so the write fails after it has begun.
    FileSizeLimit limit(old.size() + 16);  // the disk fills up half way through the new file
    try {
      DataUtils::SaveLevelList(bigger, path);
      ADD_FAILURE() << "the save should have failed";
    } catch (const DataUtils::FileError& e) {
      // The error names the file the caller asked for, not a temporary one.
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(e.reason(), std::strerror(EFBIG));
    }
  }
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(DataUtils::LoadLevelList(path).size(), 1u);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

}  // namespace
