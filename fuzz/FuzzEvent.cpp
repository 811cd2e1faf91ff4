// Event files: the input as an event map file and as the event pack file, loaded, a win saved
// over them and the embedded map read as the level start would.
#include "FuzzSupport.h"
#include "board/Config.h"
#include "data/Database.h"
#include "data/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Mahjong;
  const auto folder = Fuzz::FreshDataFolder() / "event";
  std::filesystem::create_directories(folder);
  Fuzz::Write(folder / "3.bytes", data, size);
  Fuzz::Write(folder / "xx.bytes", data, size);
  Database::Clear();
  Database::LoadEventPacks("event");
  const EventPackData* pack = Database::EventPack();
  if (!pack || pack->levels.size() == 0) return 0;
  const EventLevelData& level = pack->levels.begin()->second;
  const auto bytes = level.data;
  try {
    DataUtils::LoadMap(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  } catch (const DataUtils::MapFileError&) {
  }
  const auto result = Database::SaveMapData(Config::EventPackId, level.id, 3);
  Fuzz::Expect(result.addedStar >= 0 && result.addedStar <= 3);
  return 0;
}
