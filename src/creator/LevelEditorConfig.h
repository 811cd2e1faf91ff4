#pragma once
// Fixed numbers of the level creator: the list-cell format of the specification sheet and the
// default amounts of work of a generation run.

namespace Mahjong {

struct LevelEditorConfig {
  // A list cell reads like [3_4_1x1;0_2_2x2]: entries split by DataSplit2, parts by DataSplit1,
  // a size by DataSplit3, the whole enclosed in one leading and one trailing character.
  static constexpr char DataSplit1 = '_';
  static constexpr char DataSplit2 = ';';
  static constexpr char DataSplit3 = 'x';
  static constexpr int BuildPerFile = 100;       // attempts per row
  static constexpr int DefaultTestPlays = 1000;  // plays of one win-rate test
  static constexpr const char* AITestKey = "TotalTest";
  static constexpr const char* ExportKey = "exportKey";
};

}  // namespace Mahjong
