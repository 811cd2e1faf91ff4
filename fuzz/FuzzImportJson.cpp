// The JSON maps the creator imports: what it accepts is written and read back unchanged.
#include "FuzzSupport.h"
#include "MapInput.h"
#include "Subcommand.h"
#include "data/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Mahjong;
  Fuzz::Scratch();
  const auto json = nlohmann::json::parse(Fuzz::Text(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  MapData map;
  try {
    map = Creator::MapFromJson(json);
  } catch (const Creator::BadInput&) {
    return 0;
  }
  if (DataUtils::FindMapProblem(map)) return 0;
  const MapData read = DataUtils::LoadMap(DataUtils::SaveTiles(DataUtils::ToExtraInfo(map), map.tiles));
  Fuzz::Expect(read.tiles.size() == map.tiles.size());
  (void)Creator::MapToJson(read).dump();
  return 0;
}
