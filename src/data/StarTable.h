#pragma once
// The star table of a pack, the packaged text "Packs/{0}/star": line n holds map n as
// "n,star1,star2,star3,max" (seconds left for one, two and three stars, and the time budget).

#include <string_view>

namespace Mahjong {

// One map's line; gameplay builds its StarInfo from it.
struct StarValues {
  float star1 = 0;
  float star2 = 0;
  float star3 = 0;
  float max = 0;
};

namespace DataUtils {

// Reads the pack's packaged star table. Throws std::runtime_error naming the resource when it is
// missing or has no full line for the map.
StarValues LoadStar(int packId, int mapId);
// Line mapId of a star table text; a field that is not a number counts as 0. Throws
// std::runtime_error naming `source` when the line is missing, has fewer than five fields or holds
// an infinite or NaN value.
StarValues LoadStar(std::string_view data, int mapId, std::string_view source = "star table");

}  // namespace DataUtils
}  // namespace Mahjong
