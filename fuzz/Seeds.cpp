// Writes the seed corpus of every fuzz target with the project's own writers (and, for the
// settings and tables that have no writer, the packaged files): Seeds SOURCE_DIR OUT_DIR makes
// OUT_DIR/<target>/<n>.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "MapInput.h"
#include "data/DataPaths.h"
#include "data/EventFile.h"
#include "data/FileIO.h"
#include "data/KeyValueStore.h"
#include "data/MapFile.h"
#include "data/ProgressFile.h"
#include "data/UserData.h"

namespace fs = std::filesystem;
using namespace Mahjong;

namespace {

fs::path out;

// Adds one input under the first free number, counting from 0, so a second call for the same
// target writes 1 beside 0 instead of replacing it.
void Seed(const std::string& target, const std::vector<uint8_t>& bytes) {
  const fs::path folder = out / target;
  fs::create_directories(folder);
  int n = 0;
  while (fs::exists(folder / std::to_string(n))) ++n;
  DataUtils::WriteToFile(folder / std::to_string(n), bytes);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The first lines of a packaged table: enough for every kind of row, small enough to mutate fast.
std::vector<uint8_t> Head(const fs::path& path, int lines) {
  std::vector<uint8_t> bytes = DataUtils::LoadFile(path);
  // Counts the bytes up to and including the last wanted newline: for 2 lines of "a\nbc\nd" it
  // ends at 5, just before the d. A file with fewer lines is kept whole.
  size_t end = 0;
  for (int n = 0; n < lines && end < bytes.size(); ++end)
    if (bytes[end] == '\n') ++n;
  bytes.resize(end);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: Seeds SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path source = argv[1];
  out = argv[2];
  // Deletes whatever OUT_DIR held, so numbering starts at 0 again and no seed of an earlier run
  // stays behind.
  fs::remove_all(out);
  fs::create_directories(out);
  // Set before the first use of the data paths, so the profile saved below goes to this scratch
  // folder and not to a player's own data.
  setenv("LUMORA_DATA_DIR", (out / "scratch").c_str(), 1);
  fs::create_directories(General::Config::DataFolderPath());

  std::vector<std::vector<uint8_t>> maps;
  for (const auto& entry : fs::directory_iterator(source / "assets/Samples")) {
    const MapData map = Creator::MapFromJson(nlohmann::json::parse(std::ifstream(entry.path())));
    maps.push_back(DataUtils::SaveTiles(DataUtils::ToExtraInfo(map), map.tiles));
    Seed("map", maps.back());
    Seed("import_json", Bytes(Creator::MapToJson(map).dump(1)));
  }

  LevelList levels;
  levels.Add(1, LevelData(1, 3, 2));
  levels.Add(4, LevelData(4, 1, 1));
  // One work file for several writers: each save replaces the last, so its bytes must be loaded
  // into a seed before the next save.
  const fs::path scratch = General::Config::DataFolderPath() / "seed";
  DataUtils::SaveLevelList(levels, scratch);
  Seed("progress", DataUtils::LoadFile(scratch));
  PackList packs;
  packs.Add(1, PackData(1, 2, 4));
  packs.Add(2, PackData(2, 24, 72));
  DataUtils::SavePackList(packs, scratch);
  Seed("pack_list", DataUtils::LoadFile(scratch));

  // The packed bytes of the first sample map, which means the samples folder must hold at least
  // one file.
  const std::vector<int8_t> embedded(maps.front().begin(), maps.front().end());
  EventLevelData eventMap(3, 30, 60, 90, 120, embedded, 0);
  eventMap.finishedCount = 2;
  DataUtils::SaveEventLevel(eventMap, 2, scratch);
  Seed("event", DataUtils::LoadFile(scratch));
  EventPackData eventPack;
  eventPack.currentMap = 3;
  eventPack.totalStars = 2;
  DataUtils::SaveEventPack(eventPack, scratch);
  // The map file and the pack file share one corpus because the event target stores each input
  // under both file names.
  Seed("event", DataUtils::LoadFile(scratch));

  General::UserData user;
  user.currentStar = 40;
  user.currentPack = 2;
  user.currentEvent = "winter";
  user.lastDailyTime = 1766620800;
  user.Save();
  Seed("profile", DataUtils::LoadFile(General::Config::LocalDataPath()));
  // A second profile that differs from the first in this field alone, set to a negative count.
  user.countedStars = -1;
  user.Save();
  Seed("profile", DataUtils::LoadFile(General::Config::LocalDataPath()));

  KeyValueStore store(scratch.parent_path() / "prefs.json");
  store.SetString("language", "fr");
  store.SetInt("count", 3);
  store.SetFloat("volume", 0.5);
  Seed("key_value_store", DataUtils::LoadFile(store.Path()));

  Seed("game_config", DataUtils::LoadFile(source / "assets/Config/GameConfig.json"));
  Seed("bonus_table", DataUtils::LoadFile(source / "assets/Config/BonusConfig.json"));
  Seed("rank_table", DataUtils::LoadFile(source / "assets/Config/LevelConfig.csv"));
  Seed("text_table", Head(source / "assets/Localization/data.csv", 12));
  std::vector<uint8_t> star = DataUtils::LoadFile(source / "assets/Packs/1/star");
  // The target computes 4 % 32 - 1, so this seed asks for map 3 and the table text starts at the
  // second byte.
  star.insert(star.begin(), uint8_t(4));  // the first byte picks the map
  Seed("star_table", star);
  Seed("sheet", Head(source / "content/levels.csv", 8));
  // Removed last, or it would stand among the target folders as if it were a corpus.
  fs::remove_all(out / "scratch");
  return 0;
}
