#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/WindowPlacement.h"
#include "support/TestSupport.h"

using Platform::WindowPlacement;

namespace {

TEST(WindowPlacement, KeptAcrossStartsAndDamagedFilesGiveDefaultsWithALogLine) {
  TestSupport::TempFolder scratch;
  const auto file = scratch.path() / WindowPlacement::FileName;
  EXPECT_FALSE(WindowPlacement::Load(file)) << "no file yet: the defaults, silently";

  WindowPlacement p;
  p.width = 1280, p.height = 720, p.x = -40, p.y = 30, p.fullscreen = true;
  ASSERT_TRUE(p.Save(file));
  const auto back = WindowPlacement::Load(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 720);
  EXPECT_EQ(back->x, -40);
  EXPECT_EQ(back->y, 30);
  EXPECT_TRUE(back->fullscreen);

  for (const std::string damaged : {"{broken", "", "[1, 2]", R"({"width": "wide", "height": 960})", R"({"width": 540})",
                                    R"({"width": 20, "height": 960})", R"({"width": 540, "height": 99999})"}) {
    SCOPED_TRACE(damaged);
    std::ofstream(file) << damaged;
    std::vector<std::string> lines;
    auto old = Mahjong::SetLogSink([&](Mahjong::LogLevel, std::string_view l) { lines.emplace_back(l); });
    EXPECT_FALSE(WindowPlacement::Load(file));
    Mahjong::SetLogSink(old);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("defaults used"), std::string::npos) << lines[0];
  }
}

}  // namespace
