#pragma once
// What lumora was asked to do on its command line, and its headless run with the screenshot tour.

#include <cstdint>
#include <optional>
#include <string>

namespace Lumora {

struct Options {
  int pack = 1, map = 1;
  bool levelGiven = false;  // --level: that level at once instead of the landing page
  std::string script;       // --script: a file of commands, "-" for standard input
  std::optional<uint64_t> seed;
  bool headless = false, autoplay = false;
  std::string screenshot, shots;
  float maxSeconds = 3600;
  std::string language;           // empty: the game's own (English)
  int width = 540, height = 960;  // --size: the headless frame, or the window
  bool sizeGiven = false;         // a window opens at --size rather than as it was left
  bool cheats = false;            // --cheats: the developers' panel on the level's header
  // --first-frame (for bench_launch): the window's first frame drawn, its steady-clock time
  // printed in nanoseconds, then quit.
  bool firstFrame = false;
};

// Plays the level headless until won (or out of game time), taking the screenshots asked for:
// the level at start, a selection with the free tiles shown after the third pair, the fifth
// pair's match, the shuffle in flight after the sixth, the pause overlay and the won overlay.
// 0 when won, 1 when not won in time, 2 when the level cannot start.
int RunHeadless(const Options& o);

}  // namespace Lumora
