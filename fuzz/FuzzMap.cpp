// Map files: what the reader accepts can be laid on a board and written back unchanged.
#include "FuzzSupport.h"
#include "MapInput.h"
#include "data/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Mahjong;
  MapData map;
  try {
    map = DataUtils::LoadMap(std::span<const uint8_t>(data, size));
  } catch (const DataUtils::MapFileError&) {
    return 0;
  }
  Fuzz::Expect(!DataUtils::FindMapProblem(map));
  const int n = int(map.tiles.size());
  Fuzz::Expect(DataUtils::LoadMap(DataUtils::SaveTiles(DataUtils::ToExtraInfo(map), map.tiles)).IsEqual(map, n));
  Creator::ViewlessBoard board;
  board.tiles.Init(map, n, false, false);
  return 0;
}
