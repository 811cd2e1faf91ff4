#pragma once
// The pack list file (root DPackList) and the level list files (root DMapList). A missing
// file reads as no progress; a damaged one is logged and reads as no progress too, and stays
// on disk until the next save keeps it as "<file>.bad".

#include <filesystem>

#include "data/ProgressData.h"

namespace Mahjong::DataUtils {

// Packs by id, in file order. Throws FileError when the file exists but cannot be read.
PackList LoadPackList(const std::filesystem::path& dataPath);
// Writes one DPack per pack, in the map's order. Throws FileError; the old file is then intact.
void SavePackList(const PackList& data, const std::filesystem::path& dataPath);

LevelList LoadLevelList(const std::filesystem::path& dataPath);
void SaveLevelList(const LevelList& data, const std::filesystem::path& dataPath);

}  // namespace Mahjong::DataUtils
