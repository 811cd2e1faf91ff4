#pragma once
// Where the game's window was and how large, and whether it filled the screen: kept in a small
// file of the data folder so the next start opens the window the same way.

#include <filesystem>
#include <optional>
#include <span>

namespace Platform {

// A rectangle of the desktop in screen points, y down as the window system counts.
struct DesktopRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const DesktopRect&, const DesktopRect&) = default;
};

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

  // This placement made to open on screen, given the usable area of each display (the desktop
  // less its panels). Kept as it is when the window lies within them (across two displays too).
  // Else the display that holds most of it, or the first when none holds any, takes it: a size
  // larger than that display's area shrinks to it and the window moves inside. A centred window
  // (no x, y) only shrinks, to the first display. No display known: kept as it is.
  WindowPlacement FitInto(std::span<const DesktopRect> usable) const;
};

}  // namespace Platform
