#pragma once
// The creator's actions over a folder of map files: the data.csv summary, the conversion to
// the Collect mode, and thumbnails. Each stops at the first file that cannot be read, written or
// moved, with an error naming it; files handled before keep their changes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Mahjong {

class Workers;

// Called once per file done (from any worker); may be empty.
using FileDoneFn = std::function<void()>;

// AI-tests every ".bytes" file of dir (listing order by name, plays each, seeded from seed and
// the file's place in the listing) and writes dir/data.csv, replacing it. Returns its path.
std::filesystem::path ExportDataCsv(const std::filesystem::path& dir, Workers& workers, int plays, uint64_t seed,
                                    const FileDoneFn& onFile);

struct CollectRename {
  std::filesystem::path from, to;
};
// Turns every ".bytes" file of dir into a Collect map, tests it again (plays) and renames it to
// "map_{id}_{index}_{newWinRate}.bytes" (the new rate wins * 100 / plays, cut to an integer),
// moving its thumbnail "{file}.png" along. Every name and thumbnail is checked before the first
// file changes. Returns the moves made (from == to when the rate stayed).
std::vector<CollectRename> ConvertToCollect(const std::filesystem::path& dir, Workers& workers, int plays,
                                            uint64_t seed, const FileDoneFn& onFile);

// The files of dir (and of its level-id subfolders, as generate writes them) that get a thumbnail: every regular file
// except pictures, sheets, star tables, logs, manifests and temporary files, by path.
std::vector<std::filesystem::path> ThumbnailSources(const std::filesystem::path& dir);
// Called for a file passed over, with the reason.
using SkippedFn = std::function<void(const std::filesystem::path&, const std::string&)>;
// Draws "{file}.png" for each of them (with ThumbnailCaptions' caption when captions holds).
// Returns the number written. A file that is not a map and not named ".bytes" goes to onSkipped
// when given (else it stops the run, as a damaged map does).
int DrawThumbnails(const std::filesystem::path& dir, const FileDoneFn& onFile, const SkippedFn& onSkipped = {},
                   bool captions = false);

// A thumbnail's caption: the map file's name and its win rate, "map_7_1_42  WIN RATE 42%". The
// rate is the AI test's ratio (one decimal) from the data.csv of the map's folder or of root (what
// export-csv writes for root and its level-id subfolders) when that lists the map, else the rate
// in a batch name "map_{id}_{index}_{winRate}"; else the caption is the name alone.
class ThumbnailCaptions {
 public:
  explicit ThumbnailCaptions(std::filesystem::path root) : root_(std::move(root)) {}
  // Throws DataUtils::FileError when a data.csv cannot be read, DataUtils::CsvError when it is not
  // CSV, lacks the Name or WinRate column or holds a WinRate that is not a number.
  std::string For(const std::filesystem::path& map);

 private:
  const std::map<std::string, double>& RatesOf(const std::filesystem::path& folder);
  std::filesystem::path root_;
  std::map<std::filesystem::path, std::map<std::string, double>> rates_;  // each folder's data.csv, read once
};

}  // namespace Mahjong
