/*
 * Checks how files are written, read and looked up, using real folders, links, pipes and devices.
 * A table of targets is run once against WriteToFile and once against LoadFile, with snapshots
 * taken before and after to show that nothing else in the folder changed. Reads run in a child
 * process with a time limit, since opening the wrong kind of file can wait for ever. The Resources
 * tests at the end cover which names lead to an asset and in which folders it is sought.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "data/FileIO.h"
#include "data/Resources.h"
#include "support/TestSupport.h"

namespace Mahjong {
namespace {

namespace fs = std::filesystem;
using DataUtils::FileError;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted to be comparable. Names
  // beginning with a dot are included, which is how leftover temporary files show up.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileIO, WriteReplacesWholeFileKeepsItsModeAndLeavesNoTemporary) {
  const TestSupport::TempFolder scratch;
  fs::path dir = scratch.Sub("write");
  fs::path file = dir / "data";
  DataUtils::WriteToFile(file, std::vector<uint8_t>{1, 2, 3, 4, 5});
  ::chmod(file.c_str(), 0640);
  // The second write is shorter than the first, so bytes of the old content would show if the file
  // were only overwritten from the start.
  DataUtils::WriteToFile(file, std::vector<uint8_t>{9, 8});
  EXPECT_EQ(DataUtils::LoadFile(file), (std::vector<uint8_t>{9, 8}));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Mode 0640 is set by hand between the writes; a save that puts a new file in place has to carry
  // it over.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  DataUtils::WriteToFile(file, std::vector<uint8_t>{});
  EXPECT_TRUE(DataUtils::LoadFile(file).empty());
  EXPECT_EQ(Names(dir), std::vector<std::string>{"data"});
}

TEST(FileIO, TheFirstSaveIntoAFolderRemovesTemporaryFilesOfProcessesThatAreGone) {
  const TestSupport::TempFolder scratch;
  fs::path dir = scratch.Sub("stale");
  // The child exits at once and is then waited for. Until that wait it would remain as a zombie
  // whose process id still counts as existing.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = ".data.tmp" + std::to_string(gone) + "_0";
  // The parent of the test program is still running, so its temporary file may belong to a save in
  // progress and has to stay.
  const std::string alive = ".data.tmp" + std::to_string(::getppid()) + "_3";
  // The last two names only resemble temporary files: one has no process number and the other no
  // leading dot. They are made with WriteAll, because a WriteToFile here would already be the
  // first save into the folder.
  for (const std::string& name : {dead, alive, std::string(".data.tmpx_1"), std::string("data.tmp1_1")})
    TestSupport::WriteAll(dir / name, "left by a save cut short");
  DataUtils::WriteToFile(dir / "other", std::vector<uint8_t>{1});
  EXPECT_EQ(Names(dir), (std::vector<std::string>{alive, ".data.tmpx_1", "data.tmp1_1", "other"}));
}

TEST(FileIO, ErrorsNameTheFileAndChangeNothing) {
  const TestSupport::TempFolder scratch;
  fs::path dir = scratch.Sub("errors");
  fs::path missing = dir / "no-such-folder" / "p1";
  try {
    DataUtils::WriteToFile(missing, std::vector<uint8_t>{1});
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), missing);
    // The message must begin with the full path, followed by a colon and the reason.
    EXPECT_EQ(std::string(e.what()).rfind(missing.string() + ": ", 0), 0u) << e.what();
  }
  fs::create_directories(dir / "folder");
  // A folder can be neither replaced by a save nor read as a file.
  EXPECT_THROW(DataUtils::WriteToFile(dir / "folder", std::vector<uint8_t>{1}), FileError);
  EXPECT_THROW(DataUtils::LoadFile(dir / "folder"), FileError);
  EXPECT_THROW(DataUtils::LoadFile(dir / "absent"), FileError);
  // No temporary file is left behind by the failed save.
  EXPECT_EQ(Names(dir), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// Every entry of dir by name: its own type and, for a link, where it points.
using Entries = std::map<std::string, std::pair<fs::file_type, fs::path>>;
Entries Snapshot(const fs::path& dir) {
  Entries entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // symlink_status looks at the entry itself, so a link is recorded as a link along with its
    // target, whatever that target is.
    const auto type = entry.symlink_status().type();
    const fs::path link = type == fs::file_type::symlink ? fs::read_symlink(entry) : fs::path();
    entries[entry.path().filename().string()] = {type, link};
  }
  return entries;
}

// What a name leads to: its type, permission bits and device number.
struct LeadsTo {
  fs::file_type type = fs::file_type::not_found;
  mode_t mode = 0;
  dev_t device = 0;
  bool operator==(const LeadsTo&) const = default;
};
LeadsTo Follow(const fs::path& path) {
  struct stat info {};
  // stat follows links. When it fails, as for a dangling link, the default value stands for a name
  // that leads nowhere.
  if (::stat(path.c_str(), &info) != 0) return {};
  return {fs::status(path).type(), info.st_mode & 07777, info.st_rdev};
}

// The targets a save or a read may be given, each made as dir/"it". The device stand-in needs
// the right to make device nodes and is left out without it; it comes before the link to the
// system's /dev/null, so that a save that replaced a device stops the table there.
struct Target {
  const char* name;
  std::function<bool(const fs::path& dir)> make;  // false: cannot be made here
  bool isFile;                                    // leads to a regular file, or to nothing yet
};

std::vector<Target> Targets() {
  auto file = [](const fs::path& p) {
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // file before the mode is changed.
    std::ofstream(p) << "old";
    ::chmod(p.c_str(), 0640);
  };
  // The lambdas run after this function has returned, so they copy the helper instead of referring
  // to it.
  return {
      {"regular file",
       [=](const fs::path& dir) {
         file(dir / "it");
         return true;
       },
       true},
      {"symlink to a file",
       [=](const fs::path& dir) {
         file(dir / "real");
         // This link is relative to its own folder, while the outer link of the next case holds a
         // full path, so both kinds get resolved.
         fs::create_symlink("real", dir / "it");
         return true;
       },
       true},
      {"symlink to a symlink to a file",
       [=](const fs::path& dir) {
         file(dir / "real");
         fs::create_symlink("real", dir / "middle");
         fs::create_symlink(dir / "middle", dir / "it");
         return true;
       },
       true},
      {"dangling symlink",
       [](const fs::path& dir) {
         // Nothing called "made" exists yet. A save through this link has to create it, and a read
         // has to fail.
         fs::create_symlink("made", dir / "it");
         return true;
       },
       true},
      {"folder", [](const fs::path& dir) { return fs::create_directory(dir / "it"); }, false},
      {"named pipe", [](const fs::path& dir) { return ::mkfifo((dir / "it").c_str(), 0644) == 0; }, false},
      {"symlink to a named pipe",
       [](const fs::path& dir) {
         fs::create_symlink("pipe", dir / "it");
         return ::mkfifo((dir / "pipe").c_str(), 0644) == 0;
       },
       false},
      {"device stand-in",
       [](const fs::path& dir) { return ::mknod((dir / "it").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, false},
      {"symlink to /dev/null",
       [](const fs::path& dir) {
         fs::create_symlink("/dev/null", dir / "it");
         return true;
       },
       false},
  };
}

// Runs fn in a child process that the system ends after a while, so a call that waits for ever
// fails the test instead of hanging it. Returns the child's exit status, -1 when it was ended.
int InGuardedChild(const std::function<int()>& fn) {
  const pid_t child = ::fork();
  // The child leaves through _exit, so it runs none of the parent's cleanup, such as removing the
  // temporary folder that both share. The alarm signal ends it if fn has not returned after 20
  // seconds.
  if (child == 0) {
    ::alarm(20);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only a normal exit has a status to pass on; a child ended by a signal, the alarm included,
  // gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileIO, WritesThroughLinksAndRefusesWhatIsNotAFile) {
  const std::vector<uint8_t> bytes{4, 5, 6};
  for (const Target& t : Targets()) {
    SCOPED_TRACE(t.name);
    const TestSupport::TempFolder scratch;  // removed with whatever the case made in it
    const fs::path& dir = scratch.path();
    if (!t.make(dir)) {
      // The device is the only target that may fail to be made. For another target this line
      // reports a failure instead of skipping it in silence.
      EXPECT_EQ(std::string(t.name), "device stand-in") << "could not be made";
      continue;
    }
    const fs::path path = dir / "it";
    Entries entries = Snapshot(dir);
    const LeadsTo before = Follow(path);
    if (t.isFile) {
      DataUtils::WriteToFile(path, bytes);
      EXPECT_EQ(DataUtils::LoadFile(path), bytes);
      // The dangling link is the one case that adds an entry: the new file appears under the
      // link's target name while the link stays as it was.
      if (before.type == fs::file_type::not_found) {
        EXPECT_EQ(Follow(path).type, fs::file_type::regular);
        entries["made"] = {fs::file_type::regular, {}};
      } else {
        EXPECT_EQ(Follow(path), before);  // the same kind of file with the same permissions
      }
      EXPECT_EQ(Snapshot(dir), entries);  // links kept, no temporary file left, nothing else made
      continue;
    }
    try {
      DataUtils::WriteToFile(path, bytes);
      ADD_FAILURE() << "written";
    } catch (const DataUtils::NotAFileError& e) {
      // The error names the path the caller gave, not the place a link leads to.
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find("not a file"), std::string::npos) << e.what();
    }
    // This one is an ASSERT because a target that has changed must end the test before the next
    // entry is tried.
    ASSERT_EQ(Follow(path), before);
    EXPECT_EQ(Snapshot(dir), entries);
  }
  struct stat null {};
  // As a last check, the system's null device must still be a character device after the table has
  // run.
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

TEST(FileIO, ReadsThroughLinksAndRefusesWhatIsNotAFileWithoutWaiting) {
  for (const Target& t : Targets()) {
    SCOPED_TRACE(t.name);
    const TestSupport::TempFolder scratch;
    const fs::path& dir = scratch.path();
    if (!t.make(dir)) continue;
    const fs::path path = dir / "it";
    // 0 read "old", 1 refused as not a file, 2 another file error, 3 read something else.
    const int status = InGuardedChild([&] {
      try {
        // The pipe has no writer, so a plain blocking open would never return here; that is the
        // wait the guard is for.
        return DataUtils::LoadFile(path) == std::vector<uint8_t>{'o', 'l', 'd'} ? 0 : 3;
      } catch (const DataUtils::NotAFileError&) {
        return 1;
      } catch (const FileError&) {
        return 2;
      }
    });
    const bool missing = std::string(t.name) == "dangling symlink";
    // A dangling link leads to nothing, which is an ordinary file error (2) and not a refusal of
    // the kind of file (1).
    EXPECT_EQ(status, missing ? 2 : t.isFile ? 0 : 1) << "-1: the read waited until the guard ended it";
  }
}

TEST(Resources, FoundByPathWithOrWithoutExtensionAndNeverOutsideTheFolder) {
  const TestSupport::TempFolder scratch;
  fs::path dir = scratch.Sub("assets");
  fs::create_directories(dir / "Packs/1");
  fs::create_directories(dir / "Config");
  DataUtils::WriteToFile(dir / "Packs/1/3", std::vector<uint8_t>{7});
  std::ofstream(dir / "Config/GameConfig.json") << "{}";
  // This file really exists beside the assets folder, so "../secret" and "Packs/../../secret"
  // would find it if climbing out were possible.
  std::ofstream(dir.parent_path() / "secret") << "x";
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", dir.string());

  EXPECT_EQ(Resources::AssetsFolder(), dir);
  EXPECT_EQ(Resources::LoadResourceBytes("Packs/1/3"), (std::vector<uint8_t>{7}));
  EXPECT_EQ(Resources::LoadResourceText("Config/GameConfig"), "{}");
  EXPECT_EQ(Resources::LoadResourceText("Config/GameConfig.json"), "{}");
  // The list mixes an absent file, a folder, an empty name and paths that leave the folder. The
  // last three would lead to a real file on disk but are not written in plain form, and they are
  // refused as well.
  for (const char* refused : {"Packs/1/4", "Packs/1", "", "../secret", "Packs/../../secret", "/etc/hostname",
                              "Packs//1/3", "./Packs/1/3", "Packs/1/3/"})
    EXPECT_EQ(Resources::LoadResourceBytes(refused), std::nullopt) << refused;
}

TEST(Resources, GeneratedAssetsAreSearchedAfterThePackagedOnes) {
  const TestSupport::TempFolder scratch;
  fs::path packaged = scratch.Sub("assets");
  fs::path generated = scratch.Sub("assets-gen");
  fs::create_directories(packaged / "Sounds");
  fs::create_directories(generated / "Sounds");
  std::ofstream(packaged / "Sounds/win.wav") << "packaged";
  std::ofstream(generated / "Sounds/win.wav") << "generated";
  std::ofstream(generated / "Sounds/hint.wav") << "hint";
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", packaged.string());
  const TestSupport::ScopedEnv generatedAssetsEnv("LUMORA_GENERATED_ASSETS", generated.string());

  // Both folders hold a win sound and the packaged one is taken; hint exists only among the
  // generated assets.
  EXPECT_EQ(Resources::LoadResourceText("Sounds/win"), "packaged");
  EXPECT_EQ(Resources::LoadResourceText("Sounds/hint"), "hint");
  // The path ends up in the right folder, yet a name containing ".." is not accepted even there.
  EXPECT_EQ(Resources::LoadResourceText("Sounds/../Sounds/hint"), std::nullopt);
  EXPECT_EQ(Resources::LoadResourceText("Sounds/none"), std::nullopt);
}

TEST(Resources, WithoutTheVariableAssetsBesideTheProgramOrAParentAreFound) {
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", std::nullopt);
  auto found = Resources::AssetsFolder();
  ASSERT_TRUE(found.has_value());  // the build tree lies inside the source tree, which has assets/
  EXPECT_EQ(found->filename(), "assets");
  EXPECT_TRUE(fs::is_directory(*found));
  std::string program = fs::read_symlink("/proc/self/exe").string();
  // The found folder must lie beside the program or beside one of its parent folders. The added
  // slash keeps a sibling folder whose name merely starts the same way from matching.
  EXPECT_EQ(program.rfind(found->parent_path().string() + "/", 0), 0u) << *found << " for " << program;
}

}  // namespace
}  // namespace Mahjong
