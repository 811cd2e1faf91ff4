#pragma once
// The event pack folder: one event map file per map ({m}.bytes, root DEventMap, the map file
// embedded) and the event pack file (xx.bytes, root DEventPack).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "data/ProgressData.h"

namespace Mahjong::DataUtils {

// The event stored in the folder, or none when the folder does not exist. A damaged file is
// logged and left out; values out of range are brought into it. Of two files with one map id the
// one named after the id is kept and the other logged. Throws FileError when a file cannot be read.
std::optional<EventPackData> GetEventData(const std::filesystem::path& dataPath);
// Writes eMap as an event map file with `star` as its best stars. Throws FileError.
void SaveEventLevel(const EventLevelData& eMap, int star, const std::filesystem::path& dataPath);
// Writes the event pack file from currentMap and totalStars. Throws FileError.
void SaveEventPack(const EventPackData& ePack, const std::filesystem::path& dataPath);
// The bytes of a new event map file from the map file at rawData and line mapId of the star
// table text starData, with no stars and no wins (a tool for preparing event packs).
std::vector<std::uint8_t> GetEventMap(int mapId, std::string_view starData, const std::filesystem::path& rawData);

}  // namespace Mahjong::DataUtils
