#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/FileIO.h"
#include "data/Resources.h"

namespace Mahjong {
namespace {

namespace fs = std::filesystem;
using DataUtils::FileError;

fs::path TempFolder(const char* name) {
  fs::path dir = fs::temp_directory_path() / ("lumora_fileio_" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileIO, WriteReplacesWholeFileKeepsItsModeAndLeavesNoTemporary) {
  fs::path dir = TempFolder("write");
  fs::path file = dir / "data";
  DataUtils::WriteToFile(file, std::vector<uint8_t>{1, 2, 3, 4, 5});
  ::chmod(file.c_str(), 0640);
  DataUtils::WriteToFile(file, std::vector<uint8_t>{9, 8});
  EXPECT_EQ(DataUtils::LoadFile(file), (std::vector<uint8_t>{9, 8}));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  DataUtils::WriteToFile(file, std::vector<uint8_t>{});
  EXPECT_TRUE(DataUtils::LoadFile(file).empty());
  EXPECT_EQ(Names(dir), std::vector<std::string>{"data"});
}

TEST(FileIO, ErrorsNameTheFileAndChangeNothing) {
  fs::path dir = TempFolder("errors");
  fs::path missing = dir / "no-such-folder" / "p1";
  try {
    DataUtils::WriteToFile(missing, std::vector<uint8_t>{1});
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), missing);
    EXPECT_EQ(std::string(e.what()).rfind(missing.string() + ": ", 0), 0u) << e.what();
  }
  fs::create_directories(dir / "folder");
  EXPECT_THROW(DataUtils::WriteToFile(dir / "folder", std::vector<uint8_t>{1}), FileError);
  EXPECT_THROW(DataUtils::LoadFile(dir / "folder"), FileError);
  EXPECT_THROW(DataUtils::LoadFile(dir / "absent"), FileError);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(Resources, FoundByPathWithOrWithoutExtensionAndNeverOutsideTheFolder) {
  fs::path dir = TempFolder("assets");
  fs::create_directories(dir / "Packs/1");
  fs::create_directories(dir / "Config");
  DataUtils::WriteToFile(dir / "Packs/1/3", std::vector<uint8_t>{7});
  std::ofstream(dir / "Config/GameConfig.json") << "{}";
  std::ofstream(dir.parent_path() / "secret") << "x";
  ::setenv("LUMORA_ASSETS", dir.c_str(), 1);

  EXPECT_EQ(Resources::AssetsFolder(), dir);
  EXPECT_EQ(Resources::LoadResourceBytes("Packs/1/3"), (std::vector<uint8_t>{7}));
  EXPECT_EQ(Resources::LoadResourceText("Config/GameConfig"), "{}");
  EXPECT_EQ(Resources::LoadResourceText("Config/GameConfig.json"), "{}");
  for (const char* refused : {"Packs/1/4", "Packs/1", "", "../secret", "Packs/../../secret", "/etc/hostname",
                              "Packs//1/3", "./Packs/1/3", "Packs/1/3/"})
    EXPECT_EQ(Resources::LoadResourceBytes(refused), std::nullopt) << refused;
  ::unsetenv("LUMORA_ASSETS");
}

TEST(Resources, GeneratedAssetsAreSearchedAfterThePackagedOnes) {
  fs::path packaged = TempFolder("assets");
  fs::path generated = TempFolder("assets-gen");
  fs::create_directories(packaged / "Sounds");
  fs::create_directories(generated / "Sounds");
  std::ofstream(packaged / "Sounds/win.wav") << "packaged";
  std::ofstream(generated / "Sounds/win.wav") << "generated";
  std::ofstream(generated / "Sounds/hint.wav") << "hint";
  ::setenv("LUMORA_ASSETS", packaged.c_str(), 1);
  ::setenv("LUMORA_GENERATED_ASSETS", generated.c_str(), 1);

  EXPECT_EQ(Resources::LoadResourceText("Sounds/win"), "packaged");
  EXPECT_EQ(Resources::LoadResourceText("Sounds/hint"), "hint");
  EXPECT_EQ(Resources::LoadResourceText("Sounds/../Sounds/hint"), std::nullopt);
  EXPECT_EQ(Resources::LoadResourceText("Sounds/none"), std::nullopt);
  ::unsetenv("LUMORA_ASSETS");
  ::unsetenv("LUMORA_GENERATED_ASSETS");
}

TEST(Resources, WithoutTheVariableAssetsBesideTheProgramOrAParentAreFound) {
  ::unsetenv("LUMORA_ASSETS");
  auto found = Resources::AssetsFolder();
  ASSERT_TRUE(found.has_value());  // the build tree lies inside the source tree, which has assets/
  EXPECT_EQ(found->filename(), "assets");
  EXPECT_TRUE(fs::is_directory(*found));
  std::string program = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(program.rfind(found->parent_path().string() + "/", 0), 0u) << *found << " for " << program;
}

}  // namespace
}  // namespace Mahjong
