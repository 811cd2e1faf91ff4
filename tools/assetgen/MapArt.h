#pragma once
// The art of the home screen's map cells: the digit pictures the map numbers are set in
// ("UI/Numbers/atlas", sprites "0".."9") and one atlas of map icons per pack
// ("MapIcons/{pack}/atlas", sprites "1", "2", ... one per map: the map's layout seen from above,
// its tiles in the pack's colour). Both atlases are drawn for one pixel per canvas unit of the
// 1080 x 1920 reference screen at full size.

#include <array>
#include <filesystem>
#include <vector>

#include "Atlas.h"
#include "Fonts.h"

namespace AssetGen {

// The ten digits in white, cropped to their ink (font use: call on the fonts' thread).
std::array<Image, 10> RenderDigits(Fonts& fonts);
void WriteNumbers(const std::filesystem::path& root, const std::array<Image, 10>& digits);

// The map files of a pack folder "{packs}/{pack}/{map}", maps 1, 2, ... up to the first missing
// one; pack ids 1, 2, ... likewise.
std::vector<std::vector<std::filesystem::path>> FindPackMaps(const std::filesystem::path& packs);
// Writes MapIcons/{pack}/ for the maps given; a map that does not read gets a single blank tile
// (and a warning on standard error), so that a content fault never stops a build.
void WriteMapIcons(const std::filesystem::path& root, int pack, const std::vector<std::filesystem::path>& maps);

}  // namespace AssetGen
