/*
 * Works through the map files of a folder to summarise win rates, convert maps to Collect mode or
 * draw thumbnails. The summary and the conversion share LoadAndTest, which loads on the calling
 * thread, tests on the workers and leaves the results in file order. The conversion checks names
 * and thumbnails before the long test and target names after it, and only then changes files.
 * Drawing takes one file after another, with captions from ThumbnailCaptions, which remembers the
 * rates of each folder it has read.
 */
#include "creator/FolderActions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "base/Log.h"
#include "creator/MapSummary.h"
#include "creator/ThumbnailDrawer.h"
#include "creator/Workers.h"
#include "data/Csv.h"
#include "data/FileIO.h"
#include "data/MapFile.h"

namespace Mahjong {
namespace {

// A map and its test result, kept at the same index as its file.
struct Loaded {
  MapData map;
  TestInfo info;
};

// Loads every file first (a bad file stops the action before any work), then tests them all.
std::vector<Loaded> LoadAndTest(const std::vector<std::filesystem::path>& files, Workers& workers, int plays,
                                uint64_t seed, bool toCollect, const FileDoneFn& onFile) {
  std::vector<Loaded> loaded(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    loaded[i].map = DataUtils::LoadMap(files[i]);
    // Set before the test, so the map is tested in the mode it will be saved with.
    if (toCollect) loaded[i].map.playMode = PlayMode::Collect;
  }
  workers.ForEach(static_cast<int>(files.size()), [&](int i, TrialContext&) {
    const MapData& map = loaded[i].map;
    // The seed comes from the file's index, not from the worker, so the order in which workers
    // take files does not change it. Each call writes only its own element.
    loaded[i].info = workers.TestWinRate(map, static_cast<int>(map.tiles.size()), plays, WinRate::PlaySeed(seed, i));
    if (onFile) onFile();
  });
  return loaded;
}

}  // namespace

std::filesystem::path ExportDataCsv(const std::filesystem::path& dir, Workers& workers, int plays, uint64_t seed,
                                    const FileDoneFn& onFile) {
  auto files = ListMapFiles(dir);
  auto loaded = LoadAndTest(files, workers, plays, seed, false, onFile);
  std::string text = DataCsvHeader;
  for (size_t i = 0; i < files.size(); ++i) {
    double ratio = plays > 0 ? static_cast<double>(loaded[i].info.totalWin) / plays : 0.0;
    text += DataCsvLine(files[i].stem().string(), loaded[i].map, ratio);
  }
  auto path = dir / "data.csv";
  DataUtils::WriteToFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return path;
}

std::vector<CollectRename> ConvertToCollect(const std::filesystem::path& dir, Workers& workers, int plays,
                                            uint64_t seed, const FileDoneFn& onFile) {
  auto files = ListMapFiles(dir);
  std::vector<MapFileName> names;
  for (const auto& f : files) {
    auto n = ParseMapFileName(f.stem().string());
    if (!n) throw std::runtime_error(fmt::format("{}: not named map_{{id}}_{{index}}_{{winRate}}", f.string()));
    auto thumb = f;
    // Appends to the full name instead of replacing the extension: map_7_1_42.bytes goes with
    // map_7_1_42.bytes.png.
    thumb += ".png";
    if (!std::filesystem::is_regular_file(thumb)) {
      throw std::runtime_error(fmt::format("{}: no thumbnail (draw thumbnails first)", thumb.string()));
    }
    names.push_back(*n);
  }
  auto loaded = LoadAndTest(files, workers, plays, seed, true, onFile);
  std::vector<CollectRename> moves;
  for (size_t i = 0; i < files.size(); ++i) {
    // Multiplies before the integer division, which drops the fraction: 427 wins in 1000 plays
    // give 42700 / 1000 = 42.
    int rate = plays > 0 ? loaded[i].info.totalWin * 100 / plays : 0;
    auto to = files[i].parent_path() / fmt::format("map_{}_{}_{}.bytes", names[i].mapId, names[i].index, rate);
    moves.push_back({files[i], to});
  }
  // Every target name is checked before anything changes: one that exists, or that two maps
  // would share, is taken.
  for (size_t i = 0; i < moves.size(); ++i) {
    // A map whose rate stayed would find its own file on disk and count as taken, so it is passed
    // over first.
    if (moves[i].to == moves[i].from) continue;
    bool taken = std::filesystem::exists(moves[i].to);
    // Two files such as map_3_1_40 and map_3_1_55 collide when both now score 48. A target that is
    // another map's present name is refused as well, even if that map is about to move away.
    for (size_t j = 0; j < i; ++j) taken = taken || moves[j].to == moves[i].to;
    if (taken) throw std::runtime_error(fmt::format("{}: the name is taken", moves[i].to.string()));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const MapData& map = loaded[i].map;
    // Saved under the old name first, and also when the name stays, because the play mode has
    // changed either way.
    DataUtils::SaveTiles(files[i], DataUtils::ToExtraInfo(map), std::span<const TileData>(map.tiles));
    if (moves[i].to == moves[i].from) continue;
    std::filesystem::rename(moves[i].from, moves[i].to);
    auto fromThumb = moves[i].from, toThumb = moves[i].to;
    fromThumb += ".png";
    toThumb += ".png";
    std::filesystem::rename(fromThumb, toThumb);
  }
  return moves;
}

std::vector<std::filesystem::path> ThumbnailSources(const std::filesystem::path& dir) {
  return ListFilesOfFolder(dir, [](const std::filesystem::path& p) {
    auto ext = p.extension();
    // The names "star" and "manifest" must match the whole file name, so star.bytes is still
    // listed.
    return !(ext == ".png" || ext == ".csv" || ext == ".tmp" || p.filename() == "star" || p.filename() == "manifest" ||
             ext == ".log" || ext == ".sh");
  });
}

int DrawThumbnails(const std::filesystem::path& dir, const FileDoneFn& onFile, const SkippedFn& onSkipped,
                   bool captions) {
  ThumbnailDrawer drawer;
  drawer.Init();
  ThumbnailCaptions names(dir);
  int drawn = 0;
  for (const auto& f : ThumbnailSources(dir)) {
    MapData map;
    try {
      map = DataUtils::LoadMap(f);
    } catch (const DataUtils::MapFileError& e) {
      // A file not named as a map (notes, a log) is passed over; a damaged .bytes map is an error.
      if (f.extension() == ".bytes" || !onSkipped) throw;
      onSkipped(f, e.reason());
      // A skipped file counts as done too, so progress measured against the ThumbnailSources list
      // reaches its end.
      if (onFile) onFile();
      continue;
    }
    if (drawer.Draw(map, f, captions ? names.For(f) : std::string())) ++drawn;
    if (onFile) onFile();
  }
  return drawn;
}

const std::map<std::string, double>& ThumbnailCaptions::RatesOf(const std::filesystem::path& folder) {
  // A folder without a data.csv is remembered as an empty table, so it is not looked up again. A
  // read that throws stores nothing, and the next call tries again.
  if (auto found = rates_.find(folder); found != rates_.end()) return found->second;
  std::map<std::string, double> rates;
  const auto csv = folder / "data.csv";
  std::error_code ec;
  // With the error code passed in, a path that cannot be queried counts as having no data.csv
  // instead of throwing.
  if (std::filesystem::is_regular_file(csv, ec)) {
    const auto records = DataUtils::ReadCsvFile(csv);
    // The conditional yields a copy that the reference keeps alive. For a file without records it
    // is an empty header, which fails the column check below.
    const auto& header = records.empty() ? std::vector<std::string>{} : records.front().cells;
    const auto name = std::find(header.begin(), header.end(), "Name");
    const auto rate = std::find(header.begin(), header.end(), "WinRate");
    if (name == header.end() || rate == header.end())
      throw DataUtils::CsvError(csv.string(), 1, "no Name and WinRate columns");
    const size_t n = static_cast<size_t>(name - header.begin()), r = static_cast<size_t>(rate - header.begin());
    for (size_t i = 1; i < records.size(); ++i) {
      const auto& cells = records[i].cells;
      // A record must reach the further of the two columns, as both cells are read below.
      if (cells.size() <= std::max(n, r)) continue;  // a blank line
      double value = 0;
      const std::string& text = cells[r];
      auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole cell must be used up: "0.5x" parses as 0.5 but stops at the x, so it is refused.
      // An empty cell fails as well.
      if (err != std::errc() || end != text.data() + text.size())
        throw DataUtils::CsvError(csv.string(), records[i].line, fmt::format("WinRate \"{}\" is not a number", text));
      // When a name is listed twice, the later record wins.
      rates[cells[n]] = value;
    }
  }
  // Callers keep this reference while other folders are added; std::map leaves existing elements
  // where they are.
  return rates_.emplace(folder, std::move(rates)).first->second;
}

std::string ThumbnailCaptions::For(const std::filesystem::path& map) {
  const std::string stem = map.stem().string();
  // The map's own folder is asked before root_. When the two are equal, the second lookup is
  // answered from rates_.
  for (const auto& folder : {map.parent_path(), root_}) {
    const auto& rates = RatesOf(folder);
    if (auto tested = rates.find(stem); tested != rates.end()) {
      std::string percent = fmt::format("{:.1f}", tested->second * 100);
      // Drops a zero decimal: a ratio of 0.42 prints as "42.0" and is cut to "42", while 0.427
      // stays "42.7".
      if (percent.ends_with(".0")) percent.resize(percent.size() - 2);
      return fmt::format("{}  WIN RATE {}%", stem, percent);
    }
  }
  // Reached when neither table lists the map, so a tested ratio takes precedence over the
  // whole-number rate in the file name.
  if (auto named = ParseMapFileName(stem)) return fmt::format("{}  WIN RATE {}%", stem, named->winRate);
  return stem;
}

}  // namespace Mahjong
