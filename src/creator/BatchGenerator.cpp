/*
 * Generates the maps of many rows on the workers while one extra thread draws their thumbnails.
 * Each saved path goes through DrawList from the worker that wrote the file to the drawer. The
 * drawer starts before the rows, and after them the list is closed and the drawer joined, so the
 * result is complete when it is returned.
 */
#include "creator/BatchGenerator.h"

#include <thread>

#include "creator/ThumbnailDrawer.h"
#include "creator/Workers.h"
#include "data/MapFile.h"

namespace Mahjong {

void DrawList::Push(std::string path) {
  {
    std::lock_guard lock(mutex_);
    paths_.push_back(std::move(path));
  }
  // Notified after the lock is released, so the woken thread need not wait for the mutex.
  ready_.notify_one();
}

std::optional<std::string> DrawList::Pop() {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping and after each wake-up, so a path pushed earlier is
  // not missed and a spurious wake-up does no harm.
  ready_.wait(lock, [&] { return closed_ || !paths_.empty(); });
  // Empty here means closed as well; paths still queued at Close() are handed out first.
  if (paths_.empty()) return std::nullopt;
  std::string p = std::move(paths_.front());
  paths_.pop_front();
  return p;
}

void DrawList::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

uint64_t RowSeed(uint64_t seed, int lvId) { return WinRate::PlaySeed(seed ^ 0xC0FFEE5EEDull, lvId); }

BatchResult GenerateBatch(const std::vector<MainMapInfo>& rows, const BatchOptions& options, Workers& workers,
                          const std::function<void()>& onAttempt) {
  BatchResult result;
  // Sized up front so that each worker writes its own row's element without a lock.
  result.reports.resize(rows.size());
  DrawList drawList;
  std::thread drawer;
  if (options.thumbnails) {
    drawer = std::thread([&] {
      ThumbnailDrawer thumbnails;
      thumbnails.Init();
      while (auto path = drawList.Pop()) {
        try {
          if (thumbnails.Draw(DataUtils::LoadMap(std::filesystem::path(*path)), *path)) ++result.thumbnailsDrawn;
        } catch (const std::exception& e) {
          // A failed thumbnail is noted and the loop goes on. While the drawer runs, only this
          // thread touches the thumbnail fields of the result.
          result.thumbnailErrors.push_back(e.what());
        }
      }
    });
  }
  std::exception_ptr error;
  try {
    workers.ForEach(static_cast<int>(rows.size()), [&](int i, TrialContext&) {
      const MainMapInfo& row = rows[i];
      LevelGenerator gen(
          row,
          [&](const MapData& map, int length, int plays, uint64_t seed) {
            if (options.onLayout) options.onLayout(map);
            return workers.TestWinRate(map, length, plays, seed);
          },
          [&](const ExtraMapInfo& extra, int winRate, const FixedList<Tile*>& tiles, int length, int index) {
            std::string path = DataUtils::SaveTiles(options.exportFolderPath, extra, winRate, tiles, length, index);
            if (options.thumbnails) drawList.Push(path);
            return path;
          });
      gen.seed = RowSeed(options.seed, row.lvId);
      gen.testWinRateTime = options.plays;
      if (onAttempt) gen.onAttempt = [&](AttemptEnd) { onAttempt(); };
      result.reports[i] = gen.GenerateCurrentMap(options.buildCount);
    });
  } catch (...) {
    // Held until the drawer has been joined, because destroying a joinable std::thread terminates
    // the program.
    error = std::current_exception();
  }
  // Needed after a failure too: without it Pop would wait forever and the join below would not
  // return.
  drawList.Close();
  if (drawer.joinable()) drawer.join();
  if (error) std::rethrow_exception(error);
  return result;
}

}  // namespace Mahjong
