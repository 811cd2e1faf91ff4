#pragma once
// The designer's event pack: a folder of maps becomes an event pack folder the game reads
// (DataUtils::GetEventData): event map m is the m-th map embedded with its own star line, and the
// event pack file starts at map 1 with no stars.

#include <filesystem>
#include <vector>

namespace Mahjong {

// Writes maps[0..n) as the event maps 1..n of folder (made when missing) and the event pack file.
// A map's star line is its own star1..star3 with its time limit as the time budget (star3 when
// it has none). Throws the error of the first map that cannot be read or written; the files
// written before it stay.
int MakeEventPack(const std::vector<std::filesystem::path>& maps, const std::filesystem::path& folder);

}  // namespace Mahjong
