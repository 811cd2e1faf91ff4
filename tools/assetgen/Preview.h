#pragma once
// A contact sheet of a generated tile set, read back from the written files the way the game
// reads them: every kind, animal, power-up, blocker and fence at the small and large sizes
// a phone shows, and a small stacked board on the skin's background.

#include <filesystem>
#include <string>

namespace AssetGen {

// Throws std::runtime_error when the set's files are missing or damaged.
void WriteContactSheet(const std::filesystem::path& root, int set, const std::filesystem::path& file);

}  // namespace AssetGen
