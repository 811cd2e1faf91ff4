// What the dynamic loader must find before the game's first line runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// libcurl and SDL2_mixer, and the libraries they pull in, are opened by their first use (a fetch,
// a sound), not at every start.
TEST(LumoraLink, TheGameDoesNotNeedLibcurlOrSdlMixerToStart) {
  FILE* pipe = popen("readelf -d '" LUMORA_GAME_BIN "'", "r");
  ASSERT_NE(pipe, nullptr);
  std::string dynamic;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) dynamic.append(buffer.data(), n);
  ASSERT_EQ(pclose(pipe), 0);
  ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("libSDL2"), std::string::npos);
  for (const char* opened : {"libcurl", "libSDL2_mixer"}) EXPECT_EQ(dynamic.find(opened), std::string::npos) << dynamic;
}

}  // namespace
