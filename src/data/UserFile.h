#pragma once
// The profile file (root DUser of the schema namespace SharedData.Data) at
// General::Config::LocalDataPath().

#include <filesystem>

namespace General {

class UserData;

namespace DataUtils {

enum class LoadStatus { Loaded, Missing, Damaged };

// Writes the profile; makes the data folder when missing. Throws Mahjong::DataUtils::FileError.
void Save(const UserData& userData);
// True when the profile was read. A damaged file is logged and left as it is.
bool Load(UserData& userData);
// The same from any file, saying why nothing was read; userData is untouched unless Loaded.
// Throws FileError when the file exists but cannot be read.
LoadStatus LoadFrom(const std::filesystem::path& path, UserData& userData);
// Deletes the profile file.
void Clear();
bool HasData();

}  // namespace DataUtils
}  // namespace General
