/*
 * Checks how a window's size and place are kept in a file and fitted to the displays present at
 * the next start. The first test saves a placement, loads it back, then overwrites the file with
 * damaged text and expects no placement and one log line each time. The second runs a table of
 * requested placements through FitInto and compares the result field by field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/WindowPlacement.h"
#include "support/TestSupport.h"

using Platform::DesktopRect;
using Platform::WindowPlacement;

namespace {

TEST(WindowPlacement, KeptAcrossStartsAndDamagedFilesGiveDefaultsWithALogLine) {
  TestSupport::TempFolder scratch;
  const auto file = scratch.path() / WindowPlacement::FileName;
  EXPECT_FALSE(WindowPlacement::Load(file)) << "no file yet: the defaults, silently";

  WindowPlacement p;
  // The negative x must survive the round trip: a desktop can extend to the left of its origin.
  p.width = 1280, p.height = 720, p.x = -40, p.y = 30, p.fullscreen = true;
  ASSERT_TRUE(p.Save(file));
  const auto back = WindowPlacement::Load(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 720);
  EXPECT_EQ(back->x, -40);
  EXPECT_EQ(back->y, 30);
  EXPECT_TRUE(back->fullscreen);

  // The last two are well-formed and complete; they are refused only because a width of 20 or a
  // height of 99999 is out of range.
  for (const std::string damaged : {"{broken", "", "[1, 2]", R"({"width": "wide", "height": 960})", R"({"width": 540})",
                                    R"({"width": 20, "height": 960})", R"({"width": 540, "height": 99999})"}) {
    SCOPED_TRACE(damaged);
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << damaged;
    std::vector<std::string> lines;
    auto old = Mahjong::SetLogSink([&](Mahjong::LogLevel, std::string_view l) { lines.emplace_back(l); });
    EXPECT_FALSE(WindowPlacement::Load(file));
    // Put back before the ASSERT below, which leaves the test on failure: the sink writes to
    // `lines`, a local of this loop pass.
    Mahjong::SetLogSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("defaults used"), std::string::npos) << lines[0];
  }
}

// An empty x and y ask for a centred window.
WindowPlacement Placed(int w, int h, std::optional<int> x, std::optional<int> y) {
  WindowPlacement p;
  p.width = w, p.height = h, p.x = x, p.y = y;
  return p;
}

TEST(WindowPlacement, FitsIntoTheUsableAreaOfTheDisplays) {
  // A 1920x1080 desktop with a 40-point panel on top; a second 1280x1024 screen to its right.
  const std::vector<DesktopRect> one{{0, 40, 1920, 1040}};
  const std::vector<DesktopRect> two{{0, 40, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    std::vector<DesktopRect> displays;
    WindowPlacement asked, expected;
  };
  // A window past an edge moves only as far as needed: on the first display the largest x is 1920
  // - 540 = 1380, on the second 3200 - 540 = 2660, with y at most 1024 - 960 = 64.
  const std::vector<Case> cases{
      {"fits: kept", one, Placed(540, 960, 100, 80), Placed(540, 960, 100, 80)},
      {"off to the right: moved in", one, Placed(540, 960, 1700, 80), Placed(540, 960, 1380, 80)},
      {"negative origin: moved in", one, Placed(540, 960, -300, -50), Placed(540, 960, 0, 40)},
      {"under the panel: moved below it", one, Placed(540, 960, 10, 20), Placed(540, 960, 10, 40)},
      {"larger than the screen: shrunk", one, Placed(2500, 1400, 50, 60), Placed(1920, 1040, 0, 40)},
      {"centred and too tall: shrinks, stays centred", one, Placed(540, 2000, {}, {}), Placed(540, 1040, {}, {})},
      {"on the second display: kept", two, Placed(540, 960, 2400, 30), Placed(540, 960, 2400, 30)},
      {"across both displays: kept", two, Placed(800, 900, 1600, 100), Placed(800, 900, 1600, 100)},
      {"mostly on the second, partly off it: moved onto it", two, Placed(540, 960, 2900, 500),
       Placed(540, 960, 2660, 64)},
      {"on a display that is gone: onto the first", one, Placed(540, 960, 2400, 30), Placed(540, 960, 1380, 40)},
      {"far out of reach: no overflow", one, Placed(540, 960, 2147483000, -2147483000), Placed(540, 960, 1380, 40)},
      {"no display known: kept", {}, Placed(540, 960, 5000, 5000), Placed(540, 960, 5000, 5000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement got = c.asked.FitInto(c.displays);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    // Compares optionals, so a centred window must come back with no position at all, not with a
    // computed one.
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
  }
}

}  // namespace
