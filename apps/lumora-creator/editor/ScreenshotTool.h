#pragma once
// Captures every shipped map, drawn without faces on a transparent backdrop, to PNG files
// "{folder}/{width}x{height}/{pack}/{map}.png" (folders made as needed): one map per frame, so
// the window keeps drawing. A map or file that cannot be read or written stops the run with
// its error; the pictures written stay.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Mahjong {

class EditorScene;
class LevelCreator;

class ScreenshotTool {
 public:
  // Every map of every pack of the settings' map counts.
  void TakeScreenShot(const std::filesystem::path& folder);
  // Pack 1 map 1 on the board without faces (to look at before a manual capture).
  void TakeScreenShotManual1();
  // The board as it is now, once, to pack 1's 1.png.
  void TakeScreenShotManual2(const std::filesystem::path& folder);
  bool Running() const { return next_ < queue_.size(); }

  // Around the board's frame: BeforeFrame lays the next map, AfterFrame captures it.
  void BeforeFrame(LevelCreator& creator, EditorScene& scene);
  void AfterFrame(EditorScene& scene);

  std::string error;   // why the last run stopped; empty when it did not
  std::string status;  // "Done" and the count once a run ended

 private:
  struct Shot {
    int pack, map;
    bool load;  // false: capture the board as it stands
  };
  void Stop(EditorScene& scene);
  std::filesystem::path folder_;
  std::vector<Shot> queue_;
  size_t next_ = 0;
  bool laid_ = false;
  bool backdropSaved_ = false;
  Platform::Color backdrop_{};
  int written_ = 0;
};

}  // namespace Mahjong
