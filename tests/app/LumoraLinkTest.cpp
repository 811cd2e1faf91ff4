// What the dynamic loader must find before the game's first line runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// libcurl and the libraries it pulls in are opened by the first fetch, not at every start.
TEST(LumoraLink, TheGameDoesNotNeedLibcurlToStart) {
  FILE* pipe = popen("readelf -d '" LUMORA_GAME_BIN "'", "r");
  ASSERT_NE(pipe, nullptr);
  std::string dynamic;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) dynamic.append(buffer.data(), n);
  ASSERT_EQ(pclose(pipe), 0);
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("libSDL2"), std::string::npos);
  EXPECT_EQ(dynamic.find("libcurl"), std::string::npos) << dynamic;
}

}  // namespace
