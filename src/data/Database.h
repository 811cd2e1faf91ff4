#pragma once
// The player's progress in memory: every pack's completed maps and stars, the maps of one pack
// at a time, and the event pack when one is loaded. Kept in step with the progress files by
// every save. Main thread only.

#include <filesystem>
#include <optional>
#include <string_view>

#include "data/ProgressData.h"

namespace Mahjong {

class Database {
 public:
  // Once per run: creates the data folder when missing and loads the pack list.
  // Throws when the folder cannot be made or the pack list cannot be read from disk.
  static void Init();
  // Forgets everything loaded, so that the next Init reads the data folder anew (tests, tools).
  static void Clear();

  // Reads the event folder named `currentEvent` (created when missing) into EventPack; an
  // empty name does nothing. A bad name or a broken folder is logged and loads no event.
  static void LoadEventPacks(std::string_view currentEvent);
  static const EventPackData* EventPack() { return eventPack ? &*eventPack : nullptr; }

  // Replaces the loaded maps with those of pack packId; returns the highest map id recorded, 0
  // when none.
  static int LoadMapDataOfPack(int packId);
  // Null when the pack or map has no record (read as zero stars).
  static const PackData* GetPackData(int packId);
  static const LevelData* GetMapData(int mapId);
  static const PackList& Packs() { return packs; }

  struct SaveResult {
    int addedStar = 0;         // stars the player's total gains
    bool isFullStars = false;  // every map of the pack now has three stars
  };
  // Records a won map with the stars of this play (0 to 3); pack 0 is the event pack. Writes
  // the progress files; a failing write throws FileError. An ordinary pack keeps the new values
  // in memory (its pack record, written last, still counts the gain next time); the event pack's
  // records are left as they were. Either way the stars of that win are gained on a later save.
  static SaveResult SaveMapData(int packId, int mapId, int currentStar);

  // A save cut short between a level list and the pack list leaves the pack record behind its
  // maps: every pack record is raised to what the level list files of the data folder hold, and
  // the pack list saved when one was raised. Returns the stars of all pack records (what the
  // profile's total counts of them). Inits first. Throws FileError.
  static int ReconcilePacks();
  // The sum of the pack records' stars, held at INT_MAX.
  static int PackStars();

  static bool IsInit() { return isInit; }

 private:
  static SaveResult SaveEventMapData(int mapId, int currentStar);

  static inline bool isInit = false;
  static inline std::filesystem::path DataFolderPath;
  static inline std::filesystem::path PackPath;
  static inline PackList packs;
  static inline std::optional<LevelList> levels;
  static inline int levelsPackId = 0;  // the pack `levels` belongs to
  static inline std::optional<EventPackData> eventPack;
};

}  // namespace Mahjong
