#pragma once
// A generation run over the rows of a specification sheet: rows in parallel on the workers,
// the attempts of one row in order, each win-rate test spread over the free workers, map files
// written with the batch writer and their thumbnails drawn as the files arrive.
// With the same seed a run writes the same files whatever the number of workers.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "creator/LevelGenerator.h"
#include "creator/MainMapInfo.h"

namespace Mahjong {

class Workers;

// The paths of written map files, handed from the generating workers to the thumbnail drawer.
class DrawList {
 public:
  void Push(std::string path);
  // Waits for a path; empty once Close() was called and every path was taken.
  std::optional<std::string> Pop();
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> paths_;
  bool closed_ = false;
};

struct BatchOptions {
  std::string exportFolderPath;  // receives "{lvId}/map_{lvId}_{index}_{winRate}.bytes"
  int buildCount = 100;          // attempts per row
  int plays = 1000;              // plays per win-rate test
  uint64_t seed = 0;
  bool thumbnails = true;
  // Told of every attempt's map before its win-rate test (any worker; may be empty): the
  // designer's window shows the maps as they are built.
  std::function<void(const MapData&)> onLayout;
};

struct BatchResult {
  std::vector<RowReport> reports;  // in the order of the rows given
  int thumbnailsDrawn = 0;
  std::vector<std::string> thumbnailErrors;
};

// The seed of a row: from the run's seed and the row's level id (unique in a sheet), so a row
// builds the same maps whether it runs alone or with others.
uint64_t RowSeed(uint64_t seed, int lvId);

// Runs the rows; onAttempt (any worker, may be empty) is told of every finished attempt.
// Throws the first error of a row (a file that cannot be written) after every row has stopped.
BatchResult GenerateBatch(const std::vector<MainMapInfo>& rows, const BatchOptions& options, Workers& workers,
                          const std::function<void()>& onAttempt);

}  // namespace Mahjong
