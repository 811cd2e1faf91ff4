#pragma once
// Packaged resources, read by resource path ("Packs/1/3", "Config/GameConfig").
//
// The assets folder is, in this order:
//   1. the folder named by the environment variable LUMORA_ASSETS, when it is set and not empty
//      (used as given, even when it does not exist, so tests and tools see exactly that folder);
//   2. else the first folder named "assets", or "share/lumora/assets", found beside the running
//      program or beside one of its parent folders, walking up to the root: an installed game
//      (P/bin/lumora) finds P/share/lumora/assets, and a program in the build tree
//      (build/x/apps/lumora/lumora) finds the source tree's assets/.
// Pictures and sounds are generated at build time into a second folder, searched after the first:
//   LUMORA_GENERATED_ASSETS when set, else the first "assets-gen" found by the same walk up
//   (build/x/apps/lumora/lumora finds build/x/assets-gen, P/bin/lumora P/share/lumora/assets-gen).
// The folders are looked up on every call (cheap), so a test may change the variables between calls.
//
// A resource path is relative, uses '/' and has no empty, "." or ".." part; any other path finds
// nothing, so a path built from outside input can never reach a file outside the assets folder.
// "A/B" is the file assets/A/B when it exists, else the first file (by name) of assets/A whose
// name is "B.<extension>": map files have no extension, settings assets may keep ".json".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mahjong::Resources {

// A map by pack and map id, and a pack's star table (fmt formats).
inline constexpr const char* NormalMapDataPath = "Packs/{0}/{1}";
inline constexpr const char* NormalStarDataPath = "Packs/{0}/star";

// The assets folder by the rule above; nullopt when none is found.
std::optional<std::filesystem::path> AssetsFolder();

// The generated-assets folder by the rule above; nullopt when none is found.
std::optional<std::filesystem::path> GeneratedAssetsFolder();

// The file a resource path names, or nullopt (no assets folder, a refused path, no such file).
std::optional<std::filesystem::path> FindResource(std::string_view resourcePath);

// The bytes of a resource, or nullopt when it is missing or cannot be read.
std::optional<std::vector<uint8_t>> LoadResourceBytes(std::string_view resourcePath);
// The same as text (bytes as they are; no newline conversion).
std::optional<std::string> LoadResourceText(std::string_view resourcePath);

}  // namespace Mahjong::Resources
