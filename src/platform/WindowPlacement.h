#pragma once
// Where the game's window was and how large, and whether it filled the screen: kept in a small
// file of the data folder so the next start opens the window the same way.

#include <filesystem>
#include <optional>

namespace Platform {

struct WindowPlacement {
  static constexpr const char* FileName = "window.json";

  int width = 540, height = 960;  // window points, not counting the frame
  std::optional<int> x, y;        // the top-left corner on the desktop; unset: centred
  bool fullscreen = false;

  // The placement kept in the file; nothing when there is none. A damaged file (not JSON, wrong
  // types, sizes out of 100 .. 8192) gives nothing too, with a log line saying so.
  static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
  // Writes it (atomically); false with a log line when it cannot be written.
  bool Save(const std::filesystem::path& file) const;
};

}  // namespace Platform
