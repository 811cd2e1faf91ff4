#pragma once
// The creator's actions over a folder of map files: the data.csv summary, the conversion to
// the Collect mode, and thumbnails. Each stops at the first file that cannot be read, written or
// moved, with an error naming it; files handled before keep their changes.

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The files of dir (and of its subfolders one level down) that get a thumbnail: every regular file
// except pictures, sheets, star tables, logs, manifests and temporary files, by path.
std::vector<std::filesystem::path> ThumbnailSources(const std::filesystem::path& dir);
// Called for a file passed over, with the reason.
using SkippedFn = std::function<void(const std::filesystem::path&, const std::string&)>;
// Draws "{file}.png" for each of them. Returns the number written. A file that is not a map and
// not named ".bytes" goes to onSkipped when given (else it stops the run, as a damaged map does).
int DrawThumbnails(const std::filesystem::path& dir, const FileDoneFn& onFile, const SkippedFn& onSkipped = {});

}  // namespace Mahjong
