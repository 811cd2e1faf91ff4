/*
 * Checks the binary map format in both directions. SaveTiles turns map settings and tiles into
 * FlatBuffers bytes, and LoadMap turns bytes, a file or a packaged resource back into MapData or
 * throws. FindMapProblem holds the rules for a map that can be laid, and the same wording turns up
 * in LoadMap's errors. Several tests start from SampleMap and change its bytes, while others pass
 * the tiles through a live TileController before writing them again.
 */
#include <flatbuffers/flatbuffers.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "board/BoardController.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "data/FileIO.h"
#include "data/MapFile.h"
#include "data/board_generated.h"
#include "support/TestSupport.h"
#include "support/TileRecords.h"

namespace Mahjong::DataUtils {
namespace {

using TestSupport::Rec;

namespace fs = std::filesystem;
using O = ObjectiveType;
using B = BlockerType;
using P = PowerupType;

// Reads the fields as stored, to see which the writer left out.
const flatbuffers::Table& Raw(const void* table) { return *reinterpret_cast<const flatbuffers::Table*>(table); }

// A small map using every special field and the fence, with tiles written out of layer order.
MapData SampleMap() {
  MapData map;
  map.mapId = 12;
  map.moveLimit = 40;
  map.timeLimit = 300;
  map.reward = 5;
  map.star1 = 10;
  map.star2 = 20;
  map.star3 = 30;
  map.fenceDir = Direction::Bottom;
  map.playMode = PlayMode::Collect;
  // Rec takes x, y, layer and type, then objective, blocker, power-up and size, which is 2 unless
  // given; the fence uses 4. The tile on layer 1 comes first so that the writer's sorting by layer
  // shows in the result.
  map.tiles = {Rec(2, 2, 1, 7),
               Rec(0, 0, 0, 0, O::PandaTile),
               Rec(4, 0, 0, 3, O::None, B::Frozen),
               Rec(8, 0, 0, 0, O::FenceTile, B::None, P::None, 4),
               Rec(0, 4, 0, 5, O::None, B::UpgradedWrap),
               Rec(2, 4, 0, 9, O::None, B::None, P::Lightning),
               Rec(4, 4, 0, 7),
               Rec(6, 4, 0, 7, O::RabbitTile),
               Rec(2, 0, 0, 2, O::CharmeleonTile),
               Rec(12, 4, 2, 33, O::None, B::Flip),
               Rec(14, 4, 2, 34)};
  return map;
}

TEST(MapFile, RoundTripKeepsEveryValueAndOrdersByLayer) {
  MapData map = SampleMap();
  std::vector<uint8_t> bytes = SaveTiles(ToExtraInfo(map), map.tiles);
  MapData read = LoadMap(bytes);

  EXPECT_EQ(read.mapId, 12);
  EXPECT_EQ(read.moveLimit, 40);
  EXPECT_EQ(read.timeLimit, 300);
  EXPECT_EQ(read.reward, 5);
  EXPECT_EQ(read.star1, 10);
  EXPECT_EQ(read.star2, 20);
  EXPECT_EQ(read.star3, 30);
  EXPECT_EQ(read.fenceDir, Direction::Bottom);
  EXPECT_EQ(read.playMode, PlayMode::Collect);
  ASSERT_EQ(read.tiles.size(), map.tiles.size());
  // Stable by layer: the layer-0 tiles in written order, then layer 1, then layer 2.
  std::vector<TileData> expected(map.tiles.begin() + 1, map.tiles.end() - 2);
  // Of the eleven tiles, 1 to 8 lie on layer 0, so the expected order is 1 to 8, then 0, then 9
  // and 10.
  expected.push_back(map.tiles[0]);
  expected.push_back(map.tiles[map.tiles.size() - 2]);
  expected.push_back(map.tiles.back());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].Log());
    EXPECT_TRUE(read.tiles[i].IsEqual(expected[i]));
    EXPECT_EQ(read.tiles[i].type, expected[i].type);
    // Play state starts out the same for a tile read from a file: face up and with no unblock
    // flags.
    EXPECT_TRUE(read.tiles[i].isUp);
    EXPECT_EQ(read.tiles[i].unblockFlag, 0);
  }
}

TEST(MapFile, ZeroFieldsAreLeftOutAndNoneIsStoredAsFF) {
  MapData map;
  map.tiles = {Rec(0, 0, 0, 0, O::PandaTile), Rec(2, 0, 0, 4), Rec(4, 0, 0, 4)};
  std::vector<uint8_t> bytes = SaveTiles(ToExtraInfo(map), map.tiles);
  // The buffer is inspected directly here because LoadMap would hide whether a value was stored or
  // filled in by default.
  const Data::DBoard* board = Data::GetDBoard(bytes.data());
  for (auto field : {Data::DBoard::VT_FENCEDIR, Data::DBoard::VT_MODEID, Data::DBoard::VT_MAPID})
    EXPECT_FALSE(Raw(board).CheckField(field)) << field;

  // All three tiles share layer 0 and keep their written order, so index 0 is the panda and index
  // 1 the plain tile. The panda's objective has the value 0 and is left out like its zero
  // coordinates, so a missing objective must read back as PandaTile, not as None.
  const Data::DTile* panda = board->tiles()->Get(0);
  for (auto field : {Data::DTile::VT_GRIDX, Data::DTile::VT_GRIDY, Data::DTile::VT_LAYER, Data::DTile::VT_TYPE,
                     Data::DTile::VT_OBJECTIVETYPE})
    EXPECT_FALSE(Raw(panda).CheckField(field)) << field;
  EXPECT_EQ(panda->blockerType(), -1);

  const Data::DTile* plain = board->tiles()->Get(1);
  for (auto field : {Data::DTile::VT_OBJECTIVETYPE, Data::DTile::VT_BLOCKERTYPE, Data::DTile::VT_POWERUPTYPE}) {
    ASSERT_TRUE(Raw(plain).CheckField(field)) << field;
    // None is -1, whose signed byte is 0xFF. It has to be stored explicitly, since a missing field
    // would read as 0, which is a real kind.
    EXPECT_EQ(Raw(plain).GetField<uint8_t>(field, 0), 0xFF);
  }

  MapData read = LoadMap(bytes);
  EXPECT_EQ(read.tiles[0].objectiveType, O::PandaTile);
  EXPECT_EQ(read.tiles[0].gridX, 0);
  EXPECT_EQ(read.tiles[0].type, 0);
  EXPECT_EQ(read.tiles[1].objectiveType, O::None);
  EXPECT_EQ(read.tiles[1].blockerType, B::None);
  EXPECT_EQ(read.tiles[1].powerupType, P::None);
}

TEST(MapFile, FenceSideAndModeAreStored) {
  ExtraMapInfo info;
  info.fenceDir = Direction::Bottom;
  info.playMode = PlayMode::Collect;
  const std::vector<TileData> one = {Rec(0, 0, 0)};
  std::vector<uint8_t> bytes = SaveTiles(info, one);
  const Data::DBoard* board = Data::GetDBoard(bytes.data());
  // The raw numbers are part of the file format: renumbering either enum would change the meaning
  // of maps already written.
  EXPECT_EQ(board->fenceDir(), 3);
  EXPECT_EQ(board->modeId(), 1);
  MapData read = LoadMap(bytes);
  EXPECT_EQ(read.tiles.size(), 1u);
  EXPECT_EQ(read.fenceDir, Direction::Bottom);
}

TEST(MapFile, AMapWithoutTilesIsRefused) {
  flatbuffers::FlatBufferBuilder builder;
  // Built by hand so that the tile vector is absent altogether; the second case below has a vector
  // with nothing in it. Both must be refused.
  builder.Finish(Data::CreateDBoard(builder, 0, 0, 7));
  EXPECT_THROW(LoadMap(std::span<const uint8_t>(builder.GetBufferPointer(), builder.GetSize())), MapFileError);
  try {
    LoadMap(SaveTiles(ExtraMapInfo{}, std::span<const TileData>{}));
    ADD_FAILURE() << "an empty tile vector loaded";
  } catch (const MapFileError& e) {
    EXPECT_STREQ(e.what(), "the map has no tiles");
  }
}

// Members are constructed in the order they are declared, and the tile controller is built from
// the board and the pool, so those two must stay ahead of it.
struct LiveBoard {
  BoardController board{Config::MaxWidth, Config::MaxHeight, Config::MaxLayer};
  PoolController pool{false, false};
  TileController tiles{board, pool};
};

TEST(MapFile, LiveTilesWrittenAgainReadBackEqual) {
  // The map is read back once before use, so its tiles are already in layer order and the
  // rewritten ones can be compared index by index.
  MapData map = LoadMap(SaveTiles(ToExtraInfo(SampleMap()), SampleMap().tiles));
  LiveBoard live;
  const int n = static_cast<int>(map.tiles.size());
  live.tiles.Init(map, n, false, false);

  MapData again = LoadMap(SaveTiles(ToExtraInfo(map), live.tiles.GetTiles(), n));
  EXPECT_TRUE(again.IsEqual(map, n));
  for (const TileData& t : again.tiles) EXPECT_TRUE(t.isUp && t.unblockFlag == 0);

  // The last argument limits how many live tiles are written: 4 gives a map of the first four, and
  // asking for 12 out of 11 throws.
  MapData firstFour = LoadMap(SaveTiles(ToExtraInfo(map), live.tiles.GetTiles(), 4));
  ASSERT_EQ(firstFour.tiles.size(), 4u);
  EXPECT_TRUE(firstFour.IsEqual(map, 4));
  EXPECT_THROW(SaveTiles(ToExtraInfo(map), live.tiles.GetTiles(), n + 1), std::out_of_range);
}

TEST(MapFile, BatchWriterNamesFolderAndFile) {
  const TestSupport::TempFolder scratch;
  fs::path dir = scratch.Sub("batch");
  MapData map = SampleMap();
  LiveBoard live;
  live.tiles.Init(map, static_cast<int>(map.tiles.size()), false, false);
  // The map id 12 names both the folder and the file, followed by the final argument 0 and then
  // the number 83.
  std::string path =
      SaveTiles(dir.string(), ToExtraInfo(map), 83, live.tiles.GetTiles(), live.tiles.GetTiles().Count(), 0);
  EXPECT_EQ(path, dir.string() + "/12/map_12_0_83.bytes");
  EXPECT_TRUE(LoadMap(fs::path(path)).IsEqual(map, 0));
  EXPECT_EQ(LoadMap(fs::path(path)).tiles.size(), map.tiles.size());
}

// Turns "no problem" into an empty string, so callers can compare or search the result directly.
std::string Problem(MapData map) { return FindMapProblem(map).value_or(""); }

TEST(MapFile, TilesThatCannotBeLaidAreNamed) {
  struct Case {
    const char* what;
    std::vector<TileData> tiles;
    const char* message;  // part of the expected message; empty for a map that can be laid
  };
  // The board is 16x18x6 and a normal tile covers 2x2 cells, so x 14 and y 16 are the last that
  // fit, while x 15 would need column 16. A fence fills 4x4 cells on two layers: on layer 4 it
  // still fits, on layer 5 it would need layer 6. Two tiles at 0-0 and 1-1 share just cell 1-1.
  // The tile numbers in the messages are positions in the list.
  const std::vector<Case> cases = {
      {"edges of the board",
       {Rec(14, 16, 5, 1), Rec(0, 0, 0, 1), Rec(0, 14, 4, 0, O::FenceTile, B::None, P::None, 4)},
       ""},
      {"past the right edge", {Rec(2, 0, 0, 1), Rec(15, 0, 0, 1)}, "tile 1 at 15-0-0: a 2x2 tile there lies outside"},
      {"past the top", {Rec(0, 17, 0, 1), Rec(2, 0, 0, 1)}, "tile 0 at 0-17-0"},
      {"negative cell", {Rec(-1, 0, 0, 1), Rec(2, 0, 0, 1)}, "tile 0 at -1-0-0"},
      {"layer 6", {Rec(0, 0, 6, 1), Rec(2, 0, 0, 1)}, "outside the 16x18x6 board"},
      {"fence on the top layer", {Rec(0, 0, 5, 0, O::FenceTile, B::None, P::None, 4)}, "spanning two layers"},
      {"half-offset overlap",
       {Rec(0, 0, 0, 1), Rec(1, 1, 0, 1)},
       "tile 1 at 1-1-0: overlaps tile 0 at 0-0-0 at cell 1-1-0"},
      {"inside the fence's second layer",
       {Rec(0, 0, 0, 0, O::FenceTile, B::None, P::None, 4), Rec(2, 2, 1, 1), Rec(6, 0, 0, 1)},
       "tile 1 at 2-2-1: overlaps tile 0"},
      {"odd size", {TileData(0, 0, 2, 4, 0, 1, O::None, B::None, P::None, true, 0)}, "size 2x4"},
      {"zero size", {TileData(0, 0, 0, 0, 0, 1, O::None, B::None, P::None, true, 0)}, "size 0x0"},
      {"second fence",
       {Rec(0, 0, 0, 0, O::FenceTile, B::None, P::None, 4), Rec(8, 0, 0, 0, O::FenceTile, B::None, P::None, 4)},
       "tile 1 at 8-0-0: a second fence"},
      {"objective 10", {Rec(0, 0, 0, 1, static_cast<O>(10)), Rec(2, 0, 0, 1), Rec(4, 0, 0, 1)}, "objective 10"},
      {"blocker -2", {Rec(0, 0, 0, 1, O::None, static_cast<B>(-2)), Rec(2, 0, 0, 1)}, "blocker -2"},
      {"power-up 4", {Rec(0, 0, 0, 1, O::None, B::None, static_cast<P>(4)), Rec(2, 0, 0, 1)}, "power-up 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapData map;
    map.tiles = c.tiles;
    std::string problem = Problem(map);
    // An empty text is found in any string, so a search would pass whatever the problem; maps that
    // can be laid therefore need an exact comparison.
    if (*c.message == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    }
  }
  // Neither of these maps has tiles, so the bad setting itself must be what gets reported. The
  // values are one past Collect, which is 1, and one past Bottom, which is 3.
  MapData badMode;
  badMode.playMode = static_cast<PlayMode>(2);
  EXPECT_NE(Problem(badMode).find("play mode 2"), std::string::npos);
  MapData badSide;
  badSide.fenceDir = static_cast<Direction>(4);
  EXPECT_NE(Problem(badSide).find("fence side 4"), std::string::npos);
}

TEST(MapFile, ReaderRefusesWhatCannotBeLaidWithFileOrder) {
  MapData map;
  map.tiles = {Rec(0, 0, 1, 1), Rec(0, 0, 0, 1), Rec(0, 0, 1, 1)};  // tiles 0 and 2 share their cells
  // Writing does not refuse overlapping tiles; the refusal comes from the reader. Sorting puts the
  // layer 0 tile first, so the written order 0, 1, 2 becomes 1, 0, 2.
  std::vector<uint8_t> bytes = SaveTiles(ToExtraInfo(map), map.tiles);
  // The writer sorts by layer, so in the file the clash is between tiles 1 and 2.
  try {
    LoadMap(bytes);
    FAIL() << "loaded";
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()), "tile 2 at 0-0-1: overlaps tile 1 at 0-0-1 at cell 0-0-1");
  }
}

TEST(MapFile, TruncatedGarbageAndForeignBuffersAreRefused) {
  std::vector<uint8_t> good = SaveTiles(ToExtraInfo(SampleMap()), SampleMap().tiles);
  // Tries each shorter length, from no bytes up to one byte short of the whole, and none may load.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_THROW(LoadMap(cut), MapFileError) << "first " << n << " bytes";
  }

  std::vector<uint8_t> text = {'{', '"', 'm', 'a', 'p', 'I', 'd', '"', ':', '1', '}'};
  EXPECT_THROW(LoadMap(text), MapFileError);
  std::vector<uint8_t> ones(64, 0xFF);
  EXPECT_THROW(LoadMap(ones), MapFileError);

  // A pack list (a vector of tables of three ints) passes the verifier as a board; its tiles
  // then have no size, which the tile check refuses.
  flatbuffers::FlatBufferBuilder builder;
  std::vector<flatbuffers::Offset<flatbuffers::Table>> packs;
  for (int id = 1; id <= 2; ++id) {
    auto start = builder.StartTable();
    // The first argument is the field's slot in the table: 4, 6 and 8 are the first, second and
    // third fields. The 0 is the default, and a value equal to it would be left out.
    builder.AddElement<int32_t>(4, id, 0);
    builder.AddElement<int32_t>(6, 12, 0);
    builder.AddElement<int32_t>(8, 30, 0);
    packs.emplace_back(builder.EndTable(start));
  }
  // The vector must be finished before StartTable, because FlatBuffers does not allow one object
  // to be built inside another.
  auto vector = builder.CreateVector(packs);
  auto start = builder.StartTable();
  builder.AddOffset(4, vector);
  builder.Finish(flatbuffers::Offset<flatbuffers::Table>(builder.EndTable(start)));
  try {
    LoadMap(std::span<const uint8_t>(builder.GetBufferPointer(), builder.GetSize()));
    FAIL() << "a pack list loaded as a map";
  } catch (const MapFileError& e) {
    EXPECT_NE(std::string(e.what()).find("size 0x0"), std::string::npos) << e.what();
  }
}

TEST(MapFile, RandomDamageIsRefusedOrLoadsALayableMap) {
  const std::vector<uint8_t> good = SaveTiles(ToExtraInfo(SampleMap()), SampleMap().tiles);
  // A fixed seed produces the same damage on each run, so a failing round can be repeated.
  std::mt19937 rng(20261223);
  int refused = 0, loaded = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    // Flips one to four random bits; the same bit may be hit twice and end up unchanged.
    for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
    // The remainder is below the current size, so about a quarter of the rounds lose at least one
    // byte and may lose all of them.
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    try {
      // Whatever loads must also satisfy FindMapProblem. Only MapFileError is caught, so a
      // different exception fails the test instead of counting as a refusal.
      MapData map = LoadMap(bytes);
      EXPECT_EQ(FindMapProblem(map), std::nullopt);
      ++loaded;
    } catch (const MapFileError&) {
      ++refused;
    }
  }
  // Both outcomes occur: damage to a tile's kind loads, damage to an offset is refused.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST(MapFile, SliceAtAnOddAddressReads) {
  std::vector<uint8_t> good = SaveTiles(ToExtraInfo(SampleMap()), SampleMap().tiles);
  // One extra byte in front moves the map to an odd address. FlatBuffers data normally relies on
  // alignment, so the reader has to cope with a slice that has none.
  std::vector<uint8_t> shifted(good.size() + 1);
  std::copy(good.begin(), good.end(), shifted.begin() + 1);
  MapData read = LoadMap(std::span<const uint8_t>(shifted.data() + 1, good.size()));
  EXPECT_EQ(read.tiles.size(), SampleMap().tiles.size());
}

TEST(MapFile, PathReadersNameTheFileOrResource) {
  const TestSupport::TempFolder scratch;
  fs::path dir = scratch.Sub("paths");
  // A file that cannot be read is a FileError, while one that can be read but holds no map is a
  // MapFileError carrying the path as its source.
  EXPECT_THROW(LoadMap(dir / "missing.bytes"), FileError);
  { std::ofstream(dir / "junk.bytes") << "not a map at all"; }
  try {
    LoadMap(dir / "junk.bytes");
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(e.source(), (dir / "junk.bytes").string());
    EXPECT_EQ(std::string(e.what()).rfind((dir / "junk.bytes").string() + ": not a map file", 0), 0u) << e.what();
  }

  // Packaged maps are found under Packs, by pack number and then map number, without a file
  // extension.
  fs::create_directories(dir / "assets/Packs/1");
  MapData map = SampleMap();
  WriteToFile(dir / "assets/Packs/1/3", SaveTiles(ToExtraInfo(map), map.tiles));
  const TestSupport::ScopedEnv assetsEnv("LUMORA_ASSETS", (dir / "assets").string());
  // The id 12 comes from the content of the file, not from its name 3.
  EXPECT_EQ(LoadMap(1, 3).mapId, 12);
  try {
    // Unlike a missing path, a missing packaged map is a MapFileError, and it names the resource
    // rather than the folder on disk.
    LoadMap(1, 4);
    FAIL();
  } catch (const MapFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Packs/1/4: no such map among the packaged resources");
  }
}

}  // namespace
}  // namespace Mahjong::DataUtils
